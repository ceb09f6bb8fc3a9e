#pragma once

#include "bytesink.h"
#include "encoder.h"
#include "encoding.h"

#include <string>

// An output in another encoding than UTF-8: the decoded lines encoded by the decoding layer's
// Encoder on their way to `out`, without a byte-order mark. A character that the encoding cannot
// hold ends the write with a Failure that names the output, the character and its line there;
// nothing is ever replaced by a look-alike or a question mark.
class EncodingSink final : public ByteSink
{
public:
    EncodingSink(ByteSink &out, Encoding encoding, std::string name);

    void write(std::string_view text) override;
    // At the end of the text.
    void finish();

private:
    ByteSink &m_out;
    Encoding m_encoding;
    Encoder m_encoder;
    std::string m_name;
    std::string m_bytes;
};
