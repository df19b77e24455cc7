#include "system/xtest_keyboard_x11.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>

#include <cstring>

namespace {

// The master keyboard XTest sends through: the one paired with the client pointer.
int CoreKeyboardOf(Display* display) {
    int pointer = 0;
    if (XIGetClientPointer(display, None, &pointer) == False) {
        return -1;
    }
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, pointer, &count);
    const int keyboard = count == 1 ? devices[0].attachment : -1;
    XIFreeDeviceInfo(devices);
    return keyboard;
}

}  // namespace

int XTestKeyboardOf(Display* display) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    // The server refuses a lower version than the connection announced before (GTK announces
    // its own), and answers a higher one with what it has: ask for the highest there is.
    int major = 2;
    int minor = 4;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success) {
        return XkbUseCoreKbd;
    }
    const int master = CoreKeyboardOf(display);
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    int found = XkbUseCoreKbd;
    for (int i = 0; i < count; ++i) {
        const XIDeviceInfo& device = devices[i];
        // The server names it after its master: "<master name> XTEST keyboard".
        if (device.use == XISlaveKeyboard && device.attachment == master &&
            device.name != nullptr && std::strstr(device.name, " XTEST keyboard") != nullptr) {
            found = device.deviceid;
            break;
        }
    }
    XIFreeDeviceInfo(devices);
    return found;
}
