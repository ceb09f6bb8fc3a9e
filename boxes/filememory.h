#pragma once

#include "fileform.h"
#include "trackedrange.h"

#include <QObject>
#include <QString>

#include <optional>

class EditBox;

// What a box remembers of the files that went into it: the last one, with the stretch of the
// box's text that it put in, followed through the box's changes, so that the file can be read
// again in another encoding in its place; and the form of the file that the box's text came
// from, if it came from one, which a save proposes.
class FileMemory : public QObject
{
    Q_OBJECT

public:
    struct LastFile
    {
        QString path;
        TrackedRange range;
        FileForm form;
    };
    struct State
    {
        std::optional<LastFile> lastFile;
        std::optional<FileForm> origin;
    };

    // The box's memory, made at the first call.
    static FileMemory &Of(EditBox &box);

    // The last file, as long as what it put in is still there, unchanged.
    std::optional<LastFile> lastFile() const;
    // The form a save proposes: that of the file the box's text came from, else a new file's.
    FileForm saveForm() const { return m_state.origin.value_or(FileForm{}); }

    // Files went in: the last of them put in range; the box holds nothing else when the text is
    // the file's alone.
    void read(const QString &path, const TrackedRange &range, const FileForm &form, bool textIsTheFile);
    // The box's text was saved in form: it is now that file's text.
    void saved(const FileForm &form) { m_state.origin = form; }

    // As it was before an insertion that was then taken back.
    const State &state() const { return m_state; }
    void restore(const State &state) { m_state = state; }

private:
    explicit FileMemory(EditBox &box);

    EditBox &m_box;
    State m_state;
};
