/*
 * The constructor creates or opens the key, records whether the key was new and what string the
 * value held, then writes the test's text. The destructor acts on that record: a key that was made
 * here is deleted whole, otherwise the old string is written back or the value is removed. Both
 * sides name the 64-bit view, so they reach the same key.
 */
#include "tests/support/registry_value.h"

#if defined(_WIN32)

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace ost_test {

namespace {

std::wstring Wide(const std::string& text) {
    // Going through char8_t makes the path class read the bytes as UTF-8 instead of the system's
    // code page.
    return std::filesystem::path(std::u8string(text.begin(), text.end())).wstring();
}

bool SetString(HKEY handle, const std::wstring& name, const std::wstring& value) {
    // The size is in bytes and counts the terminator: "abc" is (3 + 1) * 2 = 8.
    return RegSetValueExW(
               handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
               static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

} // namespace

RegistryValue::RegistryValue(const std::string& key, const std::string& name,
                             const std::string& value)
    : key_(Wide(key)), name_(Wide(name)) {
    HKEY handle;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, 0,
                        KEY_READ | KEY_WRITE | KEY_WOW64_64KEY, nullptr, &handle,
                        &disposition) != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot create the registry key " << key;
        return;
    }
    made_key_ = disposition == REG_CREATED_NEW_KEY;
    DWORD type = 0;
    DWORD size = 0;
    if (!made_key_ &&
        RegQueryValueExW(handle, name_.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
        // One spare character keeps the text terminated even if the stored data is not. A stored
        // "abc" of 8 bytes gives 5 characters here, and the resize below cuts them back to 3.
        std::wstring old(size / sizeof(wchar_t) + 1, L'\0');
        size = static_cast<DWORD>(old.size() * sizeof(wchar_t));
        if (RegQueryValueExW(handle, name_.c_str(), nullptr, &type,
                             reinterpret_cast<BYTE*>(old.data()), &size) == ERROR_SUCCESS) {
            old.resize(wcsnlen(old.c_str(), old.size()));
            old_ = old;
        }
    }
    EXPECT_TRUE(SetString(handle, name_, Wide(value))) << key << " " << name;
    RegCloseKey(handle);
}

RegistryValue::~RegistryValue() {
    if (made_key_) {
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), KEY_WOW64_64KEY, 0);
        return;
    }
    HKEY handle;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, KEY_WRITE | KEY_WOW64_64KEY, &handle) !=
        ERROR_SUCCESS) {
        return;
    }
    if (old_) {
        SetString(handle, name_, *old_);
    } else {
        RegDeleteValueW(handle, name_.c_str());
    }
    RegCloseKey(handle);
}

} // namespace ost_test

#endif
