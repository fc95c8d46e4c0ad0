/*
 * Edits a caller's string or integer through a UTF-8 buffer of its own. While idle, each paint
 * reloads the buffer from the variable; from StartEditing on, the buffer alone holds the text
 * until Commit writes it back or StopEditing drops it. Enter and the loss of focus commit, Escape
 * drops. The input mode is shared with the rest of the program, so each way out of editing,
 * destruction included, sets it back to translated keys.
 */
#include "textscreen/inputbox.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "common/m_misc.h"
#include "textscreen/draw.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"
#include "textscreen/widget.h"

namespace {

// UTF-8 bytes after the first have the form 10xxxxxx: in é, C3 A9, only A9 passes.
bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The character a key code types, or 0 for keys that type nothing.
unsigned TypedCharacter(int key) {
    if (key < 0) {
        return 0;
    }
    if (key < 128) {
        return static_cast<unsigned>(key);
    }
    // Codes 128 to 511 type nothing; from 512 on, the character is the code less TSK_TEXT_BASE.
    return key < 512 ? 0 : static_cast<unsigned>(key - TSK_TEXT_BASE);
}

// Control characters, 127 and the 0 of TypedCharacter are refused, as is a character the code page
// has no glyph for.
bool Typeable(unsigned character) {
    return (character >= 32 && character <= 126) ||
           (character >= 128 && TS_CodePageIndex(character) >= 0);
}

struct InputBox : TsWidget {
    // What is shown or being edited; at most field_width * 4 bytes.
    std::string buffer;
    int field_width = 0;
    bool editing = false;
    bool text_kind = false;
    // One of the two, by kind; either may be null, which shows and stores nothing.
    std::string* text_variable = nullptr;
    int* int_variable = nullptr;

    // A box destroyed in mid-edit would otherwise leave the program in text mode.
    ~InputBox() {
        if (editing) {
            TS_SelectInputMode(TS_KEYS_TRANSLATED);
        }
    }

    // UTF-8 needs at most 4 bytes a character, so a width of 10 allows 40.
    std::size_t ByteLimit() const { return static_cast<std::size_t>(field_width) * 4; }

    void Refresh() {
        if (text_kind) {
            const std::string empty;
            const std::string& text = text_variable != nullptr ? *text_variable : empty;
            buffer.assign(text, 0, std::min(text.size(), ByteLimit()));
            // A cut inside a character would leave half of it at the end of the buffer.
            while (buffer.size() < text.size() && !buffer.empty() &&
                   IsContinuationByte(text[buffer.size()])) {
                // With a limit of 4, "abcé" is first cut to abc and C3. The first byte left out,
                // A9, is a continuation, so C3 goes too; the next one left out is then C3, a first
                // byte, and "abc" stays.
                buffer.pop_back();
            }
        } else {
            char number[16];
            M_Format(number, sizeof number, "%i", int_variable != nullptr ? *int_variable : 0);
            buffer = number;
        }
    }

    void StartEditing() {
        if (text_kind) {
            Refresh();
        } else {
            // A number is typed afresh, while a text is edited from its present value.
            buffer.clear();
        }
        TS_SelectInputMode(TS_KEYS_TEXT);
        editing = true;
    }

    void StopEditing() {
        TS_SelectInputMode(TS_KEYS_TRANSLATED);
        editing = false;
    }

    // Editing ends before "changed" is raised: a handler may destroy the box.
    void Commit() {
        if (text_variable != nullptr) {
            *text_variable = buffer;
        }
        if (int_variable != nullptr) {
            *int_variable = M_ParseIntClamped(buffer.c_str());
        }
        StopEditing();
        // Nothing may use the box after this call, and neither HandleKey nor FocusChanged does.
        TS_RaiseSignal(this, "changed");
    }

    void RemoveLastCharacter() {
        // Continuation bytes go first, then the byte that starts the character: é loses A9, then
        // C3.
        while (!buffer.empty() && IsContinuationByte(buffer.back())) {
            buffer.pop_back();
        }
        if (!buffer.empty()) {
            buffer.pop_back();
        }
    }

    void Type(unsigned character) {
        // The width counts characters, not bytes: a box of 10 takes a tenth and refuses an
        // eleventh.
        if (!Typeable(character) || TS_Utf8Count(buffer.c_str()) >= field_width) {
            return;
        }
        char encoded[4];
        char* end = TS_Utf8Put(encoded, character);
        auto length = static_cast<std::size_t>(end - encoded);
        if (buffer.size() + length <= ByteLimit()) {
            buffer.append(encoded, length);
        }
    }

    static void Measure(TsWidget* widget) {
        // The extra column leaves room for the cursor behind a full text.
        widget->width = static_cast<InputBox*>(widget)->field_width + 1;
        widget->height = 1;
    }

    static void Paint(TsWidget* widget) {
        auto* box = static_cast<InputBox*>(widget);
        bool cursor = box->editing && box->has_focus;
        if (cursor) {
            TS_SetBackground(TS_COLOR_BLACK, 0);
        } else {
            TS_ApplyHighlight(box);
        }
        // Reloading during an edit would overwrite what has been typed; outside one it shows
        // changes made elsewhere and undoes an abandoned edit.
        if (!box->editing) {
            box->Refresh();
        }
        int start_column;
        int row;
        TS_CursorPosition(&start_column, &row);
        int w = box->width;
        const char* text = box->buffer.c_str();
        int count = TS_Utf8Count(text);
        if (count > w - 1) {
            // Too long for the field: « and the text's end.
            TS_DrawBytes("\xAE");
            // With w 11 and 15 characters, 6 are skipped and 9 drawn; with the mark that fills 10
            // columns and leaves the last for the cursor.
            TS_DrawText(TS_Utf8Advance(text, count - w + 2));
        } else {
            TS_DrawText(text);
        }
        if (cursor) {
            int edit_column;
            TS_CursorPosition(&edit_column, &row);
            TS_SetFocusCell(edit_column, row);
            TS_SetBackground(TS_COLOR_BLACK, 1);
            TS_DrawText("_");
        }
        int column;
        TS_CursorPosition(&column, &row);
        // Counts from where drawing stopped, so the mark, the text and the cursor are all allowed
        // for.
        TS_DrawSpaces(start_column + w - column);
    }

    static int HandleKey(TsWidget* widget, int key) {
        auto* box = static_cast<InputBox*>(widget);
        if (!box->editing) {
            if (key == TSK_ENTER) {
                box->StartEditing();
                return 1;
            }
            // Outside editing these keys empty a text at once. In an integer box text_variable is
            // null, so its number stays.
            if ((key == TSK_BACKSPACE || key == TSK_DELETE) && box->text_variable != nullptr) {
                box->text_variable->clear();
            }
            return 0;
        }
        switch (key) {
        case TSK_ENTER:
            box->Commit();
            break;
        case TSK_ESCAPE:
            box->StopEditing();
            break;
        case TSK_BACKSPACE:
            box->RemoveLastCharacter();
            break;
        default:
            // Keys that type nothing arrive as 0, which Type refuses.
            box->Type(TypedCharacter(key));
            break;
        }
        // Navigation keys do nothing until editing ends.
        return 1;
    }

    static void HandleClick(TsWidget* widget, int, int, int button) {
        auto* box = static_cast<InputBox*>(widget);
        // A click during an edit must not start it again, since that would reload or clear the
        // buffer.
        if (button == TSK_MOUSE_LEFT && !box->editing) {
            box->StartEditing();
        }
    }

    static void FocusChanged(TsWidget* widget, int focused) {
        auto* box = static_cast<InputBox*>(widget);
        // Moving away keeps the typed text, just as Enter does.
        if (!focused && box->editing) {
            box->Commit();
        }
    }

    // The text and the integer kinds differ only in their variable.
    static constexpr TsWidgetClass kClass = {
        .is_selectable = TS_AlwaysSelectable,
        .measure = Measure,
        .paint = Paint,
        .handle_key = HandleKey,
        .destroy = TS_DestroyKind<InputBox>,
        .handle_click = HandleClick,
        .arrange = nullptr,
        .focus_changed = FocusChanged,
    };
};

InputBox* NewInputBox(bool text_kind, int width) {
    auto* box = new InputBox();
    box->text_kind = text_kind;
    TS_InitWidget(box, &InputBox::kClass);
    // A negative width would turn into a huge byte limit in the unsigned conversion; at 0 the box
    // accepts no character.
    box->field_width = width > 0 ? width : 0;
    return box;
}

} // namespace

TsWidget* TS_CreateStringInput(std::string* variable, int width) {
    InputBox* box = NewInputBox(true, width);
    box->text_variable = variable;
    return box;
}

TsWidget* TS_CreateIntInput(int* variable, int width) {
    InputBox* box = NewInputBox(false, width);
    box->int_variable = variable;
    return box;
}
