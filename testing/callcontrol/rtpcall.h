#pragma once
// The two IP parties of a call through the media proxy, on 127.0.0.1: one
// speaks plain RTP, the other SRTP with a key of its own per direction.
// Each sends voice packets to its proxy port; what arrives at the other
// party is checked against what was sent. As real phones do, every call
// draws its keys, SSRCs and first sequence number at random: a key and
// packet index never come again.

#include "srtppeer.h"
#include "udpparty.h"

#include <cstdint>
#include <string>

class RtpCallC {
 public:
  RtpCallC();

  // The proxy's local ports that the parties send to.
  uint16_t plainProxyPort() const { return plainProxy_; }
  uint16_t srtpProxyPort() const { return srtpProxy_; }
  uint16_t plainPartyPort() const { return plain_.port(); }
  uint16_t srtpPartyPort() const { return srtp_.port(); }
  // The crypto texts of the SRTP endpoint: what it sends to its party (tx)
  // and what it receives from it (rx).
  std::string txCrypto() const;
  std::string rxCrypto() const;

  struct FlowS {
    unsigned sent = 0, arrived = 0, unchanged = 0;
    unsigned holeOpeners = 0;  // the proxy's own packets, passed over
    // Packets whose SSRC and sequence number had arrived before: a proxy
    // that duplicates or replays.
    unsigned repeated = 0;
    bool ok() const { return sent > 0 && unchanged == sent && repeated == 0; }
  };
  // Both directions for about ms milliseconds, one packet every 20 ms each;
  // the first of each goes again as a new packet until one arrives, and
  // counts as one sent. Every packet that arrives, up to what is there at
  // the end, is counted as repeated each time it arrived before.
  void talk(unsigned ms, FlowS& plainToSrtp, FlowS& srtpToPlain);

 private:
  struct KeyS {
    unsigned char bytes[30];
  };
  UdpPartyC plain_, srtp_;
  uint16_t plainProxy_, srtpProxy_;
  KeyS toSrtp_, fromSrtp_;
  uint32_t plainSsrc_, srtpSsrc_;
  uint16_t firstSequence_;
};
