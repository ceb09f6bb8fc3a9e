#pragma once

class EditBox;

// UI thread: finishes any insertion still going into box, so that what comes next (a run's
// read of the box, an append) sees all of it: the files being read into it first, then the
// text being inserted.
void FinishInsertion(EditBox &box);
