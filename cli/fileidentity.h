#pragma once

#include <sys/stat.h>

// Which file a name or a descriptor stands for, to tell two names of one file apart from
// two files.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool regular = false;

    FileIdentity() = default;
    explicit FileIdentity(const struct stat &status)
        : device(status.st_dev)
        , inode(status.st_ino)
        , regular(S_ISREG(status.st_mode))
    {
    }

    bool sameFile(const FileIdentity &other) const { return device == other.device && inode == other.inode; }
};
