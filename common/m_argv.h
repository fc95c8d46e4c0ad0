// The program's own copy of the command line, response files and dropped ("loose") files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Fills the list with copies of the process arguments (argument 0 is the program path).
void M_SetArgs(int count, char** arguments);
void M_SetArgs(std::vector<std::string> arguments);

int M_ArgCount();
// Argument i (0 <= i < M_ArgCount()).
const char* M_Arg(int i);
const std::vector<std::string>& M_Args();

// First i with 1 <= i < count - n whose argument equals name ignoring case; 0 when absent.
int M_FindArgWithValues(const char* name, int n);
int M_FindArg(const char* name);
int M_HasArg(const char* name);

// Argument 0 after its last slash or backslash; points into the list.
const char* M_ProgramBaseName();

// Start-up rewriting, called once each, in this order. The loose-file step needs to know the
// names of the game data files; the caller hands over the test (null: none is known).
using IwadNameTest = bool (*)(const char* file_name);
void M_CollectLooseFiles(IwadNameTest is_iwad_name);
void M_ExpandResponseFiles();
void M_RecordProgramDir();

// Directory of argument 0 followed by the separator; when argument 0 has no directory part,
// the directory of the program's own path ("./" when even that cannot be read).
const std::string& M_ProgramDir();

// Replaces argument `position` by the arguments read from the file at `path`; gives how many
// the file held.
int M_InsertResponseFile(int position, const char* path);

// The response-file splitter over memory. Stores at most `capacity` arguments after those
// already in `out`; on an error, `out` holds the arguments split before it.
enum class ResponseSplit { OK, UNCLOSED_QUOTE, TOO_MANY };
ResponseSplit M_SplitResponseText(std::string_view text, std::vector<std::string>& out,
                                  std::size_t capacity);

// Loose files over a given list, for M_CollectLooseFiles and the fuzz target. The reader
// fills the first 12 bytes of a file and answers whether it could read them all.
inline constexpr std::size_t DEMO_HEADER_SIZE = 12;
using DemoHeaderReader = bool (*)(const char* path, unsigned char* header);
// The demo test on a file's first bytes.
bool M_IsDemoHeader(const unsigned char* header);
// Rewrites args when every argument after the first is an absolute path; else leaves it.
void M_ArrangeLooseFiles(std::vector<std::string>& args, IwadNameTest is_iwad_name,
                         DemoHeaderReader read_header);
