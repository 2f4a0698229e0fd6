// The scheduling priority of the threads that do the program's background work.
#include "store/BackgroundPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace BackgroundPriority {

int currentNice()
{
    // On Linux the nice value belongs to each thread, named by its thread id.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, id_t(gettid()));
    return errno == 0 ? nice : 0;
}

void lowerCurrentThread()
{
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
    const int nice = std::min(19, currentNice() + niceSteps);
    (void)setpriority(PRIO_PROCESS, id_t(gettid()), nice);
}

} // namespace BackgroundPriority
