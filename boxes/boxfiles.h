#pragma once

class EditBox;

// Files in and out of a box. Local files dropped on it go in where they are dropped, in the
// order given; a drag that carries files and text as well counts as the files. Its right-click
// menu has Qt's own entries and 打开文件… (a file's text at the caret) and 另存为… (the whole
// text), which Ctrl+O and Ctrl+S in the box also open.
void LetFilesInAndOut(EditBox &box);
