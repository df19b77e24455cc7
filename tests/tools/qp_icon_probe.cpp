// qp_icon_probe: loads an executable's application icon the way the shell does, at given sizes.
//
//   qp_icon_probe PATH SIZE...     for each SIZE, one line: "SIZE WIDTHxHEIGHT BITS": the image
//                                  Windows picks from ICON group 1 for a SIZE x SIZE request,
//                                  decoded into an icon at its own size (BITS: the bits per
//                                  pixel of its colour bitmap)
//
// "16 16x16 32" means a 16-pixel image exists and decodes; a missing size shows as the size
// Windows picked instead. Exit code 0 when every size loaded, 1 when one could not be loaded,
// 2 for a usage error.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The icon Windows would show for a size x size request, or nullptr.
HICON LoadGroupIcon(HMODULE module, int size) {
    HRSRC group = FindResourceA(module, MAKEINTRESOURCEA(1), RT_GROUP_ICON);
    if (group == nullptr)
        return nullptr;
    auto* directory = static_cast<PBYTE>(LockResource(LoadResource(module, group)));
    if (directory == nullptr)
        return nullptr;
    int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
    if (id == 0)
        return nullptr;
    HRSRC image = FindResourceA(module, MAKEINTRESOURCEA(id), RT_ICON);
    if (image == nullptr)
        return nullptr;
    auto* bits = static_cast<PBYTE>(LockResource(LoadResource(module, image)));
    DWORD length = SizeofResource(module, image);
    if (bits == nullptr || length == 0)
        return nullptr;
    // Desired size 0 x 0: the image at its own size, so the output shows which image was picked.
    return CreateIconFromResourceEx(bits, length, TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: qp_icon_probe PATH SIZE...\n");
        return 2;
    }
    HMODULE module = LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) {
        std::fprintf(stderr, "cannot load %s (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        HICON icon = LoadGroupIcon(module, size);
        ICONINFO info{};
        BITMAP colour{};
        if (icon == nullptr || !GetIconInfo(icon, &info) || info.hbmColor == nullptr ||
            GetObjectA(info.hbmColor, sizeof colour, &colour) == 0) {
            std::printf("%d none\n", size);
            status = 1;
        } else {
            std::printf("%d %ldx%ld %u\n", size, colour.bmWidth, colour.bmHeight,
                        static_cast<unsigned>(colour.bmBitsPixel));
        }
        if (info.hbmColor != nullptr)
            DeleteObject(info.hbmColor);
        if (info.hbmMask != nullptr)
            DeleteObject(info.hbmMask);
        if (icon != nullptr)
            DestroyIcon(icon);
    }
    FreeLibrary(module);
    return status;
}
