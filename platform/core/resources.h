// The program's own resources (the resource section of the executable):
// bitmap 100 (the start dialog's picture) and icon 160 (the window class's
// icon), looked up by type and id.
//
// The program links in one table made at build time from the generated
// data set; a program built without it still links and runs, and then finds
// no resource (the start dialog draws without its picture). Tests set a
// table of their own.
//
// The table's source defines, at namespace scope and with external linkage:
//
//     #include "platform/core/resources.h"
//     static const unsigned char bitmap100[] = {'B', 'M', ...};
//     extern const ProgramResource ProgramResourceTable[] = {
//         {100, RT_BITMAP, bitmap100, sizeof bitmap100},
//         {160, RT_ICON, icon160, sizeof icon160},
//     };
//     extern const unsigned ProgramResourceCount = 2;
//
// and is linked as object code (a CMake OBJECT library, or its source in the
// program's own target), not through an archive: the two names are weak
// references here, and the linker never takes an archive member to satisfy
// a weak reference.
#pragma once

#include <cstddef>

#include "platform/core/windows.h"

// Resource types (the Windows numbers).
#define RT_BITMAP 2
#define RT_ICON 3
#define RT_DIALOG 5
#define RT_GROUP_ICON 14

// One resource. Data formats by type:
//   RT_BITMAP: the bytes of a BMP file (its 14-byte "BM" file header, the
//              40-byte information header, the rows bottom-up, each padded
//              to 4 bytes); a packed DIB without the file header, as a
//              Windows resource holds it, is read too.
//   RT_ICON:   the bytes of an .ico file.
struct ProgramResource {
    int id;
    int type;
    const unsigned char* data;
    unsigned size;
};

// The table linked into the program; both addresses are null in a program
// linked without it.
extern const ProgramResource ProgramResourceTable[] __attribute__((weak));
extern const unsigned ProgramResourceCount __attribute__((weak));

// The resource of that type and id in the table in force, or null.
const ProgramResource* FindProgramResource(int type, int id);

// Puts a table in force in place of the linked one (tests); a null table
// puts the linked table back.
void SetProgramResources(const ProgramResource* table, unsigned count);
