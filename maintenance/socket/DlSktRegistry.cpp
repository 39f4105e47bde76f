#include "DlSktRegistry.h"

#include "DlSktAsyncSocketC.h"

#include <mutex>
#include <unordered_map>

namespace {

struct RegistryS {
    std::mutex mutex;
    std::unordered_map<DlSktHandle, unsigned int> owners;
};

// Sockets may outlive static destruction order; the registry never dies.
RegistryS& registry()
{
    static RegistryS* instance = new RegistryS;
    return *instance;
}

}  // namespace

void dlSktRegistryAdd(DlSktAsyncSocketC const* socket)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().owners[socket->handle()] = socket->getApplicationProcId();
}

void dlSktRegistryRemove(DlSktAsyncSocketC const* socket)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().owners.erase(socket->handle());
}

bool dlSktRegistryHolds(DlSktAsyncSocketC const* socket)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    return registry().owners.count(dlSktHandleOf(socket)) != 0;
}

void dlSktRegistrySetOwner(DlSktAsyncSocketC const* socket, unsigned int owner)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    auto found = registry().owners.find(socket->handle());
    if (found != registry().owners.end())
        found->second = owner;
}

DlSktAsyncSocketC* dlSktRegistryFind(DlSktHandle handle, unsigned int& owner)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    auto found = registry().owners.find(handle);
    if (found == registry().owners.end())
        return nullptr;
    owner = found->second;
    return reinterpret_cast<DlSktAsyncSocketC*>(static_cast<std::uintptr_t>(handle));
}
