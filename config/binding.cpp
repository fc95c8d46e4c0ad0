/*
 * Binds the rows whose game bits overlap the caller's, through the CFG_BindVariable overload for
 * the type of variable the row was built with.
 */
#include "config/binding.h"

#include "config/config.h"

void CFG_BindTable(std::span<const CfgBinding> table, unsigned games) {
    for (const CfgBinding& row : table) {
        // A row with games 6 is bound for 2 and skipped for 1.
        if ((row.games & games) == 0) {
            continue;
        }
        if (row.int_variable != nullptr) {
            CFG_BindVariable(row.name, row.int_variable);
        } else if (row.float_variable != nullptr) {
            CFG_BindVariable(row.name, row.float_variable);
        } else {
            CFG_BindVariable(row.name, row.text_variable);
        }
    }
}
