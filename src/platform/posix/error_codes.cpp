// The run's codes for POSIX error numbers (platform/posix/error_codes.h).
#include "platform/posix/error_codes.h"

#include "base/run_codes.h"

#include <cerrno>

int CodeForError(int error)
{
    switch (error) {
    case ENOENT:
        return CodeFileMissing;
    case ENOTDIR:
        return CodePathMissing;
    case EMFILE:
    case ENFILE:
        return CodeTooManyFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return CodeAccessDenied;
    default:
        // An error without a case above keeps its own number, so EIO gives 5; zero, negatives and
        // anything over 255 become 255, so this branch never yields 0.
        return error >= 1 && error <= 255 ? error : 255;
    }
}

int CodeForCloseError(int error)
{
    if (error == 0 || error == EINTR)
        return 0;
    // Tested before CodeForError, whose default would pass these on as bare error numbers.
    if (error == ENOSPC || error == EDQUOT || error == EIO)
        return CodeWriteFailed;
    return CodeForError(error);
}
