#pragma once
// The resources built into the program (see CMakeLists.txt for their names). They register
// themselves when the program starts; every program linking orvo_resources (or orvo_skin) has them.
namespace orvo {

// Registers the built-in resources again if need be; harmless when they are registered already.
// The repository calls it, so that its archive is there even before static initialisation ends.
void initBuiltinResources();

} // namespace orvo
