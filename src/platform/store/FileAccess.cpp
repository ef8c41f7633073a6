/*
 * Answers from a stat of the path plus an access check; a stat that fails for any reason means
 * false.
 */
#include "platform/store/FileAccess.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool MayWrite(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path.c_str(), W_OK) == 0;
}

}  // namespace platform
