// UTF-8 over NUL-terminated strings, as every text the toolkit draws or reads arrives.
#pragma once

// An invalid sequence ends the text.
unsigned TS_Utf8Next(const char** pointer);
char* TS_Utf8Put(char* buffer, unsigned code_point);
int TS_Utf8Count(const char* text);
const char* TS_Utf8Advance(const char* text, int n);
