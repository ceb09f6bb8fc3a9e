#pragma once

class EditBox;

// Files in and out of a box. Local files dropped on it go in where they are dropped, in the
// order given; a drag that carries files and text as well counts as the files. Its right-click
// menu has Qt's own entries and 打开文件… (a file's text at the caret, in the encoding detected or
// chosen), 重新以…编码读入 (the last file again, in another encoding, in place of what it put in)
// and 另存为… (the whole text, in a chosen form), which Ctrl+O and Ctrl+S in the box also open.
void LetFilesInAndOut(EditBox &box);
