#pragma once
// The one-value files of the kernel configuration directory: reading one, and
// writing its example twin.

#include <cstdio>
#include <string>

struct ruvoCliSerConfigKeys__Key {
  const char* name;  // file name K.txt; the twin is K.example.txt
  const char* example;
  void (*take)(const std::string& word);  // keeps the built-in value when the word is out of range
};

// The keys in the order they are read.
extern const ruvoCliSerConfigKeys__Key ruvoCliSerConfigKeys__keys[10];

// The value word of an open K.txt: the first word of the first line that is
// neither empty nor a comment, cut at the first blank or control character;
// empty when there is none.
std::string ruvoCliSerConfigKeys__valueWord(FILE* file);
