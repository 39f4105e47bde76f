#pragma once
// The live sockets of the program and their owners, so that a handle that
// comes back in a signal is looked up here and never followed blindly.

#include "DlSktHandle.h"

class DlSktAsyncSocketC;

void dlSktRegistryAdd(DlSktAsyncSocketC const* socket);
void dlSktRegistryRemove(DlSktAsyncSocketC const* socket);
bool dlSktRegistryHolds(DlSktAsyncSocketC const* socket);
void dlSktRegistrySetOwner(DlSktAsyncSocketC const* socket, unsigned int owner);
// The live socket of the handle and its owner, or null.
DlSktAsyncSocketC* dlSktRegistryFind(DlSktHandle handle, unsigned int& owner);
