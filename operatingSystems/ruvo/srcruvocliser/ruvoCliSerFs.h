#pragma once
// File-system functions of the kernel libraries; errors are ignored.

// Kernel working directory: RUVO_WORKINGDIR, else "/home/ruvo"; null until
// ruvoCliSerConfig__init has run.
extern const char* ruvoCliSerFs__workingDir;

// One level; the parent must exist.
int ruvoCliSerFs__MkDir(const char* dir);
// Removes dir with everything below it.
int ruvoCliSerFs__RmDir(const char* dir);
int ruvoCliSerFs__rename(const char* from, const char* to);
// Removes dir/name<last> and renames dir/name<i> to dir/name<i+1> for i from
// last-1 down to first (numbers as "%03i").
void ruvoCliSerFs__DirNameShift(const char* dir, const char* name, int first, int last);
