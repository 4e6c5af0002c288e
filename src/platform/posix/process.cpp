// The process set-up over POSIX signals.
#include "platform/process.h"

#include <csignal>

void PrepareProcess()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}
