/*
 * Wraps a string input box in a widget that draws a two-cell mark before it. The selector owns the
 * box and stands between it and the window: measuring, painting, keys, clicks and focus are passed
 * down, and the box's "changed" is passed up. The prompt and the extensions are only stored, for
 * the two accessors at the end.
 */
#include "textscreen/fileselector.h"

#include "textscreen/draw.h"
#include "textscreen/inputbox.h"
#include "textscreen/widget.h"

const char* const TS_DIRECTORY_EXTENSIONS[] = {"__directory__", nullptr};

namespace {

constexpr int kPathCharacters = 1024;

struct FileSelector : TsWidget {
    TsWidget* field = nullptr;
    int fixed_width = 0;
    const char* prompt = nullptr;
    const char* const* extensions = nullptr;

    // The field is reached through this pointer and freed here, along with the selector.
    ~FileSelector() { TS_DestroyWidget(field); }

    static FileSelector* Of(TsWidget* widget) { return static_cast<FileSelector*>(widget); }

    static void Measure(TsWidget* widget) {
        FileSelector* selector = Of(widget);
        TS_Measure(selector->field);
        // The field's own measured width follows from its 1024 characters, so only its height is
        // used.
        selector->width = selector->fixed_width;
        selector->height = selector->field->height;
    }

    static void Paint(TsWidget* widget) {
        FileSelector* selector = Of(widget);
        TsWidget* field = selector->field;
        field->x = selector->x + 2;
        field->y = selector->y;
        // Two cells go to the mark: a selector 30 wide leaves the field 28, and the input box
        // shows just the end of a longer path.
        field->width = selector->width - 2;
        field->height = selector->height;
        // A code page byte, not UTF-8, hence TS_DrawBytes. It leaves the cursor two cells on, and
        // the field paints from the cursor.
        TS_DrawBytes("\xF0 ");
        TS_SetBackground(TS_COLOR_BLACK, 0);
        TS_PaintWidget(field);
    }

    static int HandleKey(TsWidget* widget, int key) {
        // The field's answer is returned as it is, so a key it declines counts as declined by the
        // selector.
        return TS_DispatchKey(Of(widget)->field, key);
    }

    static void HandleClick(TsWidget* widget, int column, int row, int button) {
        TS_DispatchMouse(Of(widget)->field, column, row, button);
    }

    static void FocusChanged(TsWidget* widget, int focused) {
        // The field shows its cursor only with the focus and commits its edit on losing it, so it
        // must hear of both changes.
        TS_ChangeFocus(Of(widget)->field, focused);
    }

    static void PassChanged(TsWidget*, void* selector) {
        TS_RaiseSignal(static_cast<FileSelector*>(selector), "changed");
    }

    static constexpr TsWidgetClass kClass = {
        .is_selectable = TS_AlwaysSelectable,
        .measure = Measure,
        .paint = Paint,
        .handle_key = HandleKey,
        .destroy = TS_DestroyKind<FileSelector>,
        .handle_click = HandleClick,
        .arrange = nullptr,
        .focus_changed = FocusChanged,
    };
};

} // namespace

TsWidget* TS_CreateFileSelector(std::string* variable, int width, const char* prompt,
                                const char* const* extensions) {
    auto* selector = new FileSelector();
    TS_InitWidget(selector, &FileSelector::kClass);
    selector->fixed_width = width;
    selector->prompt = prompt;
    selector->extensions = extensions;
    selector->field = TS_CreateStringInput(variable, kPathCharacters);
    selector->field->container = selector;
    TS_ConnectSignal(selector->field, "changed", FileSelector::PassChanged, selector);
    return selector;
}

const char* TS_FileSelectorPrompt(const TsWidget* selector) {
    // The class pointer tells the kind, which makes the cast valid; null and other widgets give
    // null.
    return selector != nullptr && selector->cls == &FileSelector::kClass
               ? static_cast<const FileSelector*>(selector)->prompt
               : nullptr;
}

const char* const* TS_FileSelectorExtensions(const TsWidget* selector) {
    return selector != nullptr && selector->cls == &FileSelector::kClass
               ? static_cast<const FileSelector*>(selector)->extensions
               : nullptr;
}
