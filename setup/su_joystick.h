// What the controller windows share: SDL's joystick subsystems held only while a window needs
// them, state owned by a prompt window, and the prompts themselves.
#pragma once

#include <cstdint>

struct TsWidget;
struct TsWindow;

inline constexpr std::uint32_t SU_JOYSTICK_SUBSYSTEM = 0x200;
inline constexpr std::uint32_t SU_GAMECONTROLLER_SUBSYSTEM = 0x2000;

// One start of an SDL subsystem (SDL counts them), stopped again when released or destroyed.
class SuSubsystemHold {
  public:
    SuSubsystemHold() = default;
    SuSubsystemHold(const SuSubsystemHold&) = delete;
    SuSubsystemHold& operator=(const SuSubsystemHold&) = delete;
    ~SuSubsystemHold() { Release(); }

    // True when the subsystem runs for this hold (already held, or started now).
    bool Start(std::uint32_t subsystem);
    // Moves the other's start here.
    void Take(SuSubsystemHold& other);
    void Release();
    bool Held() const { return subsystem_ != 0; }

  private:
    std::uint32_t subsystem_ = 0;
};

// "Gamepad/Joystick calibration": the text between two blank lines, only "Abort" (centre).
// The label is returned so that the text can change.
TsWindow* SU_OpenCalibrationPrompt(const char* text, TsWidget** label);
// A device index that names no controller.
void SU_ShowNoControllerMessage();

inline constexpr const char SU_CENTRE_PROMPT[] =
    "Center the D-pad or joystick,\nand press a button.";
