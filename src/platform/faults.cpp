// The fault-injecting half of the test build's platform layer: one armed fault and a count
// of the operations of each kind.
#include "platform/faults.h"

#include "platform/process.h"

#include <algorithm>
#include <iterator>

namespace {

long Counts[PlatformOperationCount];
PlatformFault Armed;
bool Fired = false;
PlatformOperation Watched = PlatformOperation::Open;
void (*Watcher)() = nullptr;

void ResetCounts()
{
    std::fill(std::begin(Counts), std::end(Counts), 0);
    Fired = false;
}

} // namespace

void ArmFault(const PlatformFault& fault)
{
    ResetCounts();
    Armed = fault;
}

void DisarmFaults()
{
    ResetCounts();
    Armed = PlatformFault{};
    Watcher = nullptr;
}

void WatchOperations(PlatformOperation operation, void (*watcher)())
{
    Watched = operation;
    Watcher = watcher;
}

long CountedOperations(PlatformOperation operation)
{
    return Counts[static_cast<int>(operation)];
}

bool FaultFired()
{
    return Fired;
}

int InjectedFault(PlatformOperation operation, std::size_t& room)
{
    long count = ++Counts[static_cast<int>(operation)];
    if (Watcher != nullptr && operation == Watched)
        Watcher();
    if (Armed.Nth == 0 || operation != Armed.Operation)
        return 0;
    if (count != Armed.Nth && !(Armed.Sticky && count > Armed.Nth))
        return 0;
    if (Armed.Action != nullptr) {
        Fired = true;
        Armed.Action();
        return 0;
    }
    if (Armed.Signal != 0) {
        Fired = true;
        RaiseStopRequest(Armed.Signal);
        return 0;
    }
    // Only the first failing write lets part of its data through, as a disk that fills does.
    room = Fired ? 0 : std::min(room, Armed.Room);
    Fired = true;
    return Armed.Error;
}

int InjectedFault(PlatformOperation operation)
{
    std::size_t room = 0;
    return InjectedFault(operation, room);
}
