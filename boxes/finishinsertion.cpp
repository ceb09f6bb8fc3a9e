#include "finishinsertion.h"

#include "editbox.h"
#include "fileinsertion.h"

void FinishInsertion(EditBox &box)
{
    FinishFileInsertion(box);
    box.finishInsertion();
}
