#include "filememory.h"

#include "editbox.h"

FileMemory &FileMemory::Of(EditBox &box)
{
    if (auto *memory = box.findChild<FileMemory *>(QString(), Qt::FindDirectChildrenOnly))
        return *memory;
    return *new FileMemory(box);
}

FileMemory::FileMemory(EditBox &box)
    : QObject(&box)
    , m_box(box)
{
    connect(&box, &EditBox::textChanged, this, [this](std::size_t at, std::size_t removed, std::size_t added) {
        if (m_state.lastFile)
            m_state.lastFile->range.changed(at, removed, added);
        // A box emptied holds no file's text any more.
        if (m_box.text().empty())
            m_state.origin.reset();
    });
}

std::optional<FileMemory::LastFile> FileMemory::lastFile() const
{
    if (m_state.lastFile && m_state.lastFile->range.valid())
        return m_state.lastFile;
    return std::nullopt;
}

void FileMemory::read(const QString &path, const TrackedRange &range, const FileForm &form, bool textIsTheFile)
{
    m_state.lastFile = LastFile{path, range, form};
    if (textIsTheFile)
        m_state.origin = form;
    else
        m_state.origin.reset();
}
