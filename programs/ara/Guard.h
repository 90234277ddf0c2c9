#pragma once

#include <functional>

// The last resort of kavrel-ara: the whole program, its start included, runs inside it.
namespace Ara {

// Runs the program's body and returns its status. An exception that nothing inside caught
// (memory or threads that ran out) ends the program as its other errors do: one line on the
// descriptor and the status Failed, instead of an abort. The line is written without allocating.
int guarded(const std::function<int()>& body, int errorDescriptor);

} // namespace Ara
