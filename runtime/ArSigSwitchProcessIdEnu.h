#pragma once
// Which process of the exchange receives what an endpoint detects (decoded
// digits and the like); 2 is the default receiver.

enum ArSigSwitchProcessIdEnu : unsigned { ArSigSwitchProcessDefault = 2 };
