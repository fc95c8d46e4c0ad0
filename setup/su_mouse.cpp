/*
 * Holds the mouse settings, ties them to their configuration names, and builds the two windows
 * that edit them and the mouse buttons. Each button field is wired to SU_ResolveButtonConflict
 * with its own variable, so setting a field immediately clears any other control in kMouseButtons
 * that holds the same button. The second window filters its entries by the current game, while the
 * conflict check covers every listed control whatever the game.
 */
#include "setup/su_mouse.h"

#include <span>

#include "config/binding.h"
#include "config/controls.h"
#include "setup/su_current.h"
#include "setup/su_games.h"
#include "setup/su_launch.h"
#include "textscreen/textscreen.h"

SuMouseSettings su_mouse;

namespace {

// The table stores addresses inside su_mouse, so loading and the window's widgets work on the same
// fields.
constexpr CfgBinding kMouseBindings[] = {
    {"use_mouse", &su_mouse.use_mouse},
    {"novert", &su_mouse.novert},
    {"grabmouse", &su_mouse.grabmouse},
    {"mouse_sensitivity", &su_mouse.mouse_sensitivity},
    {"mouse_threshold", &su_mouse.mouse_threshold},
    {"mouse_acceleration", &su_mouse.mouse_acceleration},
};

// No two actions share a button.
constexpr int* kMouseButtons[] = {
    &mouseb_fire,        &mouseb_strafe,      &mouseb_forward,  &mouseb_strafeleft,
    &mouseb_straferight, &mouseb_backward,    &mouseb_use,      &mouseb_jump,
    &mouseb_prevweapon,  &mouseb_nextweapon,  &mouseb_speed,    &mouseb_invleft,
    &mouseb_invright,    &mouseb_useartifact, &mouseb_turnleft, &mouseb_turnright,
};
// A control missing from the list would keep its button when another takes it, so a new mouse
// control belongs here and the count changes with it.
static_assert(std::size(kMouseButtons) == 16);

constexpr SuGameSet kEveryGame = SU_EVERY_GAME;
// Derived from the game traits at compile time, so a game gains or loses these entries by its
// traits alone.
constexpr SuGameSet kArtifacts = SU_GamesWith(&SuGameTraits::artifacts);
constexpr SuGameSet kJumping = SU_GamesWith(&SuGameTraits::jump);

struct ButtonEntry {
    SuGameSet games;
    const char* label;
    int* variable;
};

// Two pairs a row; the pairs a game lacks close up, so its last row may hold one.
constexpr ButtonEntry kExtraButtons[] = {
    {kEveryGame, "Move forward", &mouseb_forward},
    {kEveryGame, "Strafe left", &mouseb_strafeleft},
    {kEveryGame, "Move backward", &mouseb_backward},
    {kEveryGame, "Strafe right", &mouseb_straferight},
    {kEveryGame, "Previous weapon", &mouseb_prevweapon},
    {kEveryGame, "Strafe on", &mouseb_strafe},
    {kEveryGame, "Next weapon", &mouseb_nextweapon},
    {kEveryGame, "Run", &mouseb_speed},
    {kArtifacts, "Inventory left", &mouseb_invleft},
    {kArtifacts, "Inventory right", &mouseb_invright},
    {kArtifacts, "Use artifact", &mouseb_useartifact},
    {kJumping, "Jump", &mouseb_jump},
};

// Adds two cells, a label and its field, so the table needs an even number of columns to keep each
// pair on one row.
void AddButtonEntry(TsTable* table, const char* label, int* variable) {
    TsWidget* field = TS_CreateMouseCapture(variable);
    // The handler receives the same variable the field writes, which is how it knows which control
    // has just changed.
    TS_ConnectSignal(field, "set", SU_ResolveButtonConflict, variable);
    TS_AddAllToTable(table, TS_CreateLabel(label), field);
}

} // namespace

void SU_BindMouseSettings(const SuGameTraits& game) {
    CFG_BindTable(kMouseBindings, game.game);
}

void SU_ResolveButtonConflict(TsWidget*, void* variable) {
    const int* changed = static_cast<int*>(variable);
    // A negative value means no button, and that clashes with nothing.
    if (*changed < 0) {
        return;
    }
    for (int* other : kMouseButtons) {
        // Comparing addresses spares the control just set. If fire is given button 2 while use
        // holds 2, use becomes -1 and fire keeps 2.
        if (other != changed && *other == *changed) {
            *other = -1;
        }
    }
}

void SU_MouseWindow(TsWidget*, void*) {
    SuMouseSettings& m = su_mouse;
    TsWindow* window = TS_OpenWindow("Mouse configuration");
    TS_ResizeColumns(window, 2);
    TS_PlaceAction(window, TS_ACTION_CENTRE, SU_NewTestAction());
    TS_AttachHelp(window, "setup-mouse");

    // The window has two columns: check boxes span both, while each label shares a row with its
    // spin control. The setting novert forbids vertical movement, so its box is inverted and a
    // tick stores 0.
    TS_AddAllToTable(
        window, TS_CreateCheckBox("Enable mouse", &m.use_mouse), TS_CELL_SPAN_RIGHT,
        TS_CreateInvertedCheckBox("Allow vertical mouse movement", &m.novert), TS_CELL_SPAN_RIGHT,
        TS_CreateCheckBox("Grab mouse in windowed mode", &m.grabmouse), TS_CELL_SPAN_RIGHT,
        TS_CreateCheckBox("Double click acts as \"use\"", &dclick_use), TS_CELL_SPAN_RIGHT,
        TS_CreateSeparator("Mouse motion"), TS_CreateLabel("Speed"),
        TS_CreateIntSpin(&m.mouse_sensitivity, 1, 256), TS_CreateLabel("Acceleration"),
        TS_CreateFloatSpin(&m.mouse_acceleration, 1.0f, 5.0f),
        TS_CreateLabel("Acceleration threshold"), TS_CreateIntSpin(&m.mouse_threshold, 0, 32),
        TS_CreateSeparator("Buttons"));
    AddButtonEntry(window, "Fire/Attack", &mouseb_fire);
    AddButtonEntry(window, "Use", &mouseb_use);
    TS_AddToTable(
        window, TS_CreateButtonWithAction("More controls...", SU_ExtraMouseButtonsWindow, nullptr));
}

void SU_ExtraMouseButtonsWindow(TsWidget*, void*) {
    TsWindow* window = TS_OpenWindow("Additional mouse buttons");
    TS_AttachHelp(window, "setup-mouse");
    TsTable* table = TS_NewTable(4);
    TS_FixColumnWidths(table, 16, 11, 16, 10);
    const SuGameSet game = SU_CurrentTraits().game;
    // Skipped entries leave no gap. A game with neither artifacts nor jumping shows 8 pairs in 4
    // rows; one with artifacts but no jumping shows 11 pairs in 6 rows, the last holding a single
    // pair.
    for (const ButtonEntry& entry : kExtraButtons) {
        if ((entry.games & game) != 0) {
            AddButtonEntry(table, entry.label, entry.variable);
        }
    }
    TS_AddToTable(window, table);
}
