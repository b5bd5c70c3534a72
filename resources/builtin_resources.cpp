#include "resources/builtin_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace. Calling it also keeps the linker from
// dropping the resource data out of this static library.
static void registerBuiltin()
{
    Q_INIT_RESOURCE(orvo_builtin);
}

namespace orvo {

void initBuiltinResources()
{
    static const bool registered = (registerBuiltin(), true);
    (void)registered;
}

} // namespace orvo
