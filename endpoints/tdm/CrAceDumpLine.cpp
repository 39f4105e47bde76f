#include "CrAceDumpLine.h"

#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"

void crace__dumpLine(std::string const& line) { CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(line.c_str())); }
