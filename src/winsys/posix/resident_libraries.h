// The drawing libraries stay loaded for the life of the process once a canvas
// has used them.
#pragma once

namespace kv::winsys::headless {

// pango sets fontconfig up on a thread of its own and registers its object
// types with GLib, whose type system outlives any library that loaded it. A
// host that unloads the module (and with it the last reference to pango)
// while that thread still runs, or loads the module again later, would run
// code that is no longer mapped. Marks each drawing library resident, once.
void keepDrawingLibrariesLoaded();

} // namespace kv::winsys::headless
