#include "CrAcsHooks.h"

namespace {

char const* noCountry(ArVntCountryEnu& country)
{
    country = ArVntCountryUndef;
    return "";
}

CrMusicSourceC noMusic() { return CrMusicSourceC(); }

bool nothingToDo() { return true; }

unsigned noProcess() { return 0; }

CrAcsHooksS installedAcsHooks = {noCountry, noMusic, nothingToDo, nothingToDo, nothingToDo, noProcess};

}  // namespace

void cracs__installHooks(CrAcsHooksS const& hooks) { installedAcsHooks = hooks; }

CrAcsHooksS const& cracs__hooks() { return installedAcsHooks; }
