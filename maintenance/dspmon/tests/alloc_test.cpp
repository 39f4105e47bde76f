// Resources taken and given back by hand through the session's menus.

#include "support/dspMonTest.h"

namespace alloc_test {

using DspMonAlloc = DspMonTest;

const char press[] = "Press return to continue: ";
const char choice[] = "Your choice, please: ";

TEST_F(DspMonAlloc, TakeAndGiveBackEveryWay)
{
  const std::string none = "There are no more resource allocated by this monitor\r\n";
  run({
      {"7", choice, {"DSP monitor CR Switching Command Menu:", "7 - More..."}},
      {"7", choice, {"1 - Call Waiting: Allocate and connect", "9 - More..."}},
      // The baseplate's DSP has two tone generators the tone bank leaves.
      {"5", "to allocate: ",
       {"DSP monitor Allocate Tone Generator connection Menu:\n\r------------------------------------------\n\r\n\r"
        "Please enter the number of Tone Generator Resources to allocate: "}},
      {"1", press,
       {"A new TONE GENERATOR resource is allocated and connected\r\n",
        "The number of allocated tone generator resources by this monitor is: 1\n\r\r\n", press}},
      {"", choice, {"9 - More..."}},
      {"5", "to allocate: ", {}},
      {"2", press,
       {"\r\nA new TONE GENERATOR resource is allocated and connected\r\n",
        "The number of allocated tone generator resources by this monitor is: 2\n\r\r\n",
        "Could not allocate a new resource\r\n", press}},
      {"", choice, {}},
      {"6", "to deallocate: ",
       {"DSP monitor Deallocate Tone Generator connection Menu:\n\r------------------------------------------\n\r\n\r"
        "Please enter the number of Tone Generator Resources to deallocate: "}},
      {"3", press,
       {"A TONE GENERATOR resource is disconnected and deallocated\r\n", "by this monitor is: 1",
        "A TONE GENERATOR resource is disconnected and deallocated\r\n", "by this monitor is: 0", none, press}},
      // Slots and resources given back can be taken again.
      {"", choice, {}},
      {"5", "to allocate: ", {}},
      {"2", press, {"by this monitor is: 1", "by this monitor is: 2", press}},
      {"", choice, {}},
      {"6", "to deallocate: ", {}},
      {"2", press, {"by this monitor is: 1", "by this monitor is: 0", press}},
      {"", choice, {}},
      {"1", "to allocate: ", {"Please enter the number of Call Waiting Resources to allocate: "}},
      {"100", "to allocate: ",
       {"Invalid entry, please try again: \r\n", "Please enter the number of Call Waiting Resources to allocate: "}},
      {"0", press, {"\r\nPress return"}},
      {"", choice, {"9 - More..."}},
      {"1", "to allocate: ", {}},
      {"1", press, {"A new CALL WAITING resource is allocated and connected", "call waiting resources by this monitor is: 1"}},
      {"", choice, {}},
      {"2", "to deallocate: ", {}},
      {"3", press,
       {"A CALL WAITING resource is disconnected and deallocated\r\n", "is: 0\n\r\r\n", none, none, press}},
      {"", choice, {}},
      {"9", choice, {"1 - Dial Tone Decoder: Allocate and connect"}},
      {"5", choice, {"5 - Back...\n\r"}},
      // x leaves menu 29 as it is.
      {"x", "", {}},
      {"3", "highway/timeslot : ",
       {"DSP monitor Allocate Wave Recorder connection Menu:\n\r---------------------------------------------------"
        "\n\r\n\rConnect Wave Recorder to highway/timeslot : "}},
      {"27", "highway/timeslot : ", {"Invalid entry, please try again: \r\n", "highway/timeslot : "}},
      {"2/7", press,
       {"A new Wave Player resource is allocated and connected\r\n",
        "The number of allocated Wave Recorder resources by this monitor is: 1\n\r\r\n", press}},
      {"", choice, {"5 - Back..."}},
      {"1", press, {"A new Wave Player resource is allocated and connected to HW/TS: ", "Wave Player resources by this monitor is: 1"}},
      {"", choice, {}},
      {"4", "to deallocate: ",
       {"DSP monitor Deallocate Wave Recorder connection Menu:\n\r-----------------------------------------------------"
        "\n\r\n\rPlease enter the number of Wave Recorder Resources to deallocate: "}},
      {"2", "is: 0",
       {"A Wave Recorder resource is disconnected and deallocated\r\n",
        "The number of allocated Wave Recorder resources by this monitor is: 0\n\r\r\n", none}},
      {"", choice, {"5 - Back..."}},
      {"2", "to deallocate: ", {"Please enter the number of Wave Player Resources to deallocate: "}},
      {"1", "is: 0", {"A Wave Player resource is disconnected and deallocated"}},
      {"", choice, {}},
      {"0", choice, {"DSP monitor main menu:"}},
      {"7", choice, {}},
      {"3", "to allocate: ", {"Please enter the number of Handsfree Resources to allocate: "}},
      {"1", press, {"Could not allocate a new resource\r\n", press}},
      {"", choice, {"7 - More..."}},
      {"4", "to allocate: ",
       {"DSP monitor Deallocate Handsfree Menu:\n\r\n\rPlease enter the number of Handsfree Resources to allocate: "}},
      {"1", press, {none}},
  });
}

}  // namespace
