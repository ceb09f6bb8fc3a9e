#pragma once

#include "detection.h"
#include "encoding.h"
#include "failure.h"
#include "textproblem.h"

#include <string>

// The encoding that the decoding rule decided for the file NAME; a Failure that names the file
// where the rule refuses it (a binary file) or would ask the user (the likely encodings, and
// how to name one).
Encoding DecidedEncoding(const Detection &detection, const std::string &name);

// "NAME: ..." for a problem met in the file's bytes read in `encoding`, or in the text written
// to the output NAME in that encoding: where it is and what to do about it.
Failure TextFailure(const std::string &name, Encoding encoding, const TextProblem &problem);
