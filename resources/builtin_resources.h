#pragma once
// The resources built into the program (see CMakeLists.txt for their names).
namespace orvo {

// Registers the built-in resources with Qt's resource system. Safe to call any number of times;
// the picture repository calls it, so code that uses the repository need not.
void initBuiltinResources();

} // namespace orvo
