// A string value written into the local machine's registry for the life of the object (Windows
// only), in the 64-bit view. What stood there before is put back afterwards.
#pragma once

#include <optional>
#include <string>

namespace ost_test {

class RegistryValue {
  public:
    // Key and value name as the program's registry table writes them; all text is UTF-8.
    RegistryValue(const std::string& key, const std::string& name, const std::string& value);
    ~RegistryValue();
    RegistryValue(const RegistryValue&) = delete;
    RegistryValue& operator=(const RegistryValue&) = delete;

  private:
    std::wstring key_;
    std::wstring name_;
    bool made_key_ = false;
    std::optional<std::wstring> old_;
};

} // namespace ost_test
