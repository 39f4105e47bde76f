#pragma once
// Initialisation of the layer's trace file (oseltrace.h): the trace mutex and
// the file names with the program's name. Run by main of brol only, so that
// the other programs never write the trace file.

void oselprintf__doStaticInitialisaion();
