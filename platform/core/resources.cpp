// The program's resource table: the linked one, or one a test put in force.

#include "platform/core/resources.h"

namespace {

struct ResourceState {
    const ProgramResource* table = nullptr;  // null: the linked table
    unsigned count = 0;
};

ResourceState& R() {
    static ResourceState state;
    return state;
}

}  // namespace

const ProgramResource* FindProgramResource(int type, int id) {
    const ResourceState& r = R();
    const ProgramResource* table = r.table;
    unsigned count = r.count;
    if (!table && &ProgramResourceCount && ProgramResourceTable) {
        table = ProgramResourceTable;
        count = ProgramResourceCount;
    }
    for (unsigned i = 0; i < count; ++i)
        if (table[i].type == type && table[i].id == id && table[i].data) return &table[i];
    return nullptr;
}

void SetProgramResources(const ProgramResource* table, unsigned count) {
    R().table = table;
    R().count = table ? count : 0;
}
