// The control for the planted winmm.dll: a program that imports winmm.dll by name, as any
// program linked against winmm does. Started beside the planted DLL it loads that one, which
// shows that the planting itself works where quickpick.exe is tested.
// mmsystem.h needs the types of windows.h before it.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

int main() {
    // One call keeps the import in the table.
    static_cast<void>(timeGetTime());
    return 0;
}
