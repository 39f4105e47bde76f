#include "ArTypData.h"
#include "ArTypDataHeap.h"

#include "ArOsHooks.h"
#include "ConstStr.h"
#include "HeapStr.h"
#include "support/ArReportRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace ArTypData_test {

// Both buffer kinds, each made empty with a capacity and freed.
struct SignalBufferKind {
    using Buf = ArTypDataStruct;
    static Buf* alloc(unsigned short n) { return arLibDataAllocBuf(n); }
};

struct HeapBufferKind {
    using Buf = ArTypDataHeapStruct;
    static Buf* alloc(unsigned short n) { return arLibDataAllocHeapBuf(static_cast<unsigned long>(n)); }
};

template <typename Kind>
class ArTypDataBoth : public ::testing::Test {
protected:
    using Buf = typename Kind::Buf;

    // Capacity 10, 5 bytes 'a'..'e' of which the first 2 are consumed.
    void SetUp() override
    {
        buf = Kind::alloc(10);
        ASSERT_NE(buf, nullptr);
        buf->append(reinterpret_cast<unsigned char const*>("abcde"), 5);
        *buf += 2;
    }
    void TearDown() override { arLibDataFreeBuf(buf); }

    unsigned long long address() const { return reinterpret_cast<unsigned long long>(buf); }

    Buf* buf = nullptr;
};

using BufferKinds = ::testing::Types<SignalBufferKind, HeapBufferKind>;
TYPED_TEST_SUITE(ArTypDataBoth, BufferKinds);

TYPED_TEST(ArTypDataBoth, ConsumeAndGiveBack)
{
    EXPECT_EQ(this->buf->getDataLen(), 3u);
    EXPECT_EQ(*this->buf->getData(), 'c');
    *this->buf -= 2;
    EXPECT_EQ(this->buf->getDataLen(), 5u);
    *this->buf += 3;
    EXPECT_EQ(*this->buf->getData(), 'd');
    EXPECT_EQ(this->buf->getDataLen(), 2u);
    *this->buf -= 3;
    EXPECT_EQ(*this->buf->getData(), 'a');
    EXPECT_EQ(this->buf->getDataLen(), 5u);
}

TYPED_TEST(ArTypDataBoth, WritesWithinCapacityGrowTheData)
{
    ArReportRecorder recorder;
    EXPECT_TRUE(this->buf->setData(7, static_cast<unsigned char>('z')));
    EXPECT_EQ(this->buf->getDataLen(), 8u);
    EXPECT_EQ(this->buf->getData(7), 'z');

    EXPECT_TRUE(this->buf->setData(1, reinterpret_cast<unsigned char const*>("XY"), 2));
    EXPECT_EQ(this->buf->getDataLen(), 8u) << "an overwrite inside the data keeps its length";
    EXPECT_EQ(this->buf->getData(2), 'Y');

    HeapStr text("pq");
    EXPECT_FALSE(this->buf->append(text)) << "8 bytes from offset 2 leave no room";
    recorder.clear();
    EXPECT_TRUE(this->buf->setDataLen(2));
    EXPECT_TRUE(this->buf->append(text));
    EXPECT_EQ(this->buf->getData(3), 'q');
    EXPECT_TRUE(recorder.reports().empty());
}

TYPED_TEST(ArTypDataBoth, EveryFailedCheckReportsAndChangesNothing)
{
    // Data length 3, capacity 10, read offset 2.
    unsigned long long const lengths = (3ull << 16) | 10;
    struct Case {
        char const* name;
        void (*call)(typename TestFixture::Buf*);
        unsigned long long p2;
    };
    const Case cases[] = {
        {"getData beyond data", [](auto* b) { EXPECT_EQ(b->getData(3), 0); }, (2ull << 16) | 3},
        {"setData bytes beyond capacity",
         [](auto* b) { EXPECT_FALSE(b->setData(5, reinterpret_cast<unsigned char const*>("abcd"), 4)); },
         (2ull << 16) | 4},
        {"setData one byte beyond capacity",
         [](auto* b) { EXPECT_FALSE(b->setData(8, static_cast<unsigned char>(0x41))); },
         (8ull << 16) | 0x41},
        {"consume more than the data", [](auto* b) { *b += 4; }, (2ull << 16) | 4},
        {"give back more than consumed", [](auto* b) { *b -= 3; }, (2ull << 16) | 3},
        {"data length beyond capacity", [](auto* b) { EXPECT_FALSE(b->setDataLen(9)); },
         (2ull << 16) | 9},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ArReportRecorder recorder;
        c.call(this->buf);
        recorder.expectOnly({'W', 50, 0, lengths, c.p2, this->address(), 0xFFFF, false});
        EXPECT_EQ(this->buf->getDataLen(), 3u);
        EXPECT_EQ(this->buf->getMaxLen(), 10u);
        EXPECT_EQ(*this->buf->getData(), 'c');
    }
}

unsigned recordedSize = 0;

void* recordingAlloc(unsigned size)
{
    recordedSize = size;
    return std::calloc(1, size);
}

void* noEndpointAlloc(unsigned)
{
    return nullptr;
}

unsigned poolSize(unsigned size)
{
    return (size + 63) / 64 * 64;
}

unsigned fixedClock()
{
    return 12345;
}

TEST(ArTypData, AllocationTakesThePoolSizeAndTimeStamp)
{
    arLibSetOsHooks(ArOsHooks{&recordingAlloc, nullptr, &poolSize, &fixedClock, nullptr});
    ArTypDataStruct* buf = arLibDataAllocBuf(static_cast<unsigned short>(20));
    arLibResetOsHooks();
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(recordedSize, 128u);
    EXPECT_EQ(buf->getMaxLen(), 48u);
    EXPECT_EQ(buf->getDataLen(), 0u);
    EXPECT_EQ(buf->readOffset, 0u);
    EXPECT_EQ(buf->sigNo, 0u);
    EXPECT_EQ(buf->timeStamp, 12345u);
    arLibDataFreeBuf(buf);
    EXPECT_EQ(buf, nullptr);
}

TEST(ArTypData, CopyingAllocationsHoldTheSourceBytes)
{
    struct Case {
        char const* name;
        ArTypDataStruct* buf;
        std::string bytes;
        unsigned short capacity;
    };
    ArTypDataStruct* source = arLibDataAllocBuf(std::string("0123456789"));
    *source += 4;
    HeapStr heapText("heap");
    ConstStr constText("view text", 4);
    Case cases[] = {
        {"std::string", arLibDataAllocBuf(std::string("abc")), "abc", 3},
        {"bytes", arLibDataAllocBuf(reinterpret_cast<unsigned char const*>("xyz"), 2, 99), "xy", 2},
        {"unread data of a buffer", arLibDataAllocBuf(source), "456789", 6},
        {"String with larger capacity", arLibDataAllocBuf(heapText, 16), "heap", 16},
        {"String longer than asked", arLibDataAllocBuf(constText, 2), "view", 4},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.buf, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char const*>(c.buf->getData()), c.buf->getDataLen()),
                  c.bytes);
        EXPECT_EQ(c.buf->getMaxLen(), c.capacity);
        arLibDataFreeBuf(c.buf);
    }
    arLibDataFreeBuf(source);

    ArTypDataHeapStruct* heapCopy = arLibDataAllocHeapBuf(cases[0].buf);
    EXPECT_EQ(heapCopy, nullptr) << "a freed (null) source gives no buffer";
}

TEST(ArTypData, FailedAllocationAnswersNull)
{
    ArReportRecorder recorder;
    arLibSetOsHooks(ArOsHooks{&noEndpointAlloc, nullptr, nullptr, nullptr, nullptr});
    EXPECT_EQ(arLibDataAllocBuf(static_cast<unsigned short>(10)), nullptr);
    EXPECT_EQ(arLibDataAllocBuf(std::string("abc")), nullptr);
    EXPECT_EQ(arLibDataAllocBuf(HeapStr("abc"), 10), nullptr);
    arLibResetOsHooks();
    EXPECT_EQ(arLibDataAllocBuf(std::string(70000, 'x')), nullptr) << "more than 16-bit lengths";
    EXPECT_EQ(arLibDataAllocHeapBuf(~0UL), nullptr);
    EXPECT_TRUE(recorder.reports().empty());
}

TEST(ArTypDataHeap, CopiesOfBothBufferKinds)
{
    ArTypDataStruct* signalBuf = arLibDataAllocBuf(std::string("abcdef"));
    *signalBuf += 1;
    ArTypDataHeapStruct* fromSignal = arLibDataAllocHeapBuf(signalBuf);
    ArTypDataHeapStruct* fromHeap = arLibDataAllocHeapBuf(fromSignal);
    ASSERT_NE(fromHeap, nullptr);
    EXPECT_EQ(fromHeap->getMaxLen(), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<char const*>(fromHeap->getData()), fromHeap->getDataLen()),
              "bcdef");
    EXPECT_TRUE(fromSignal->setDataLen(0));
    EXPECT_TRUE(fromSignal->append(fromHeap));
    EXPECT_EQ(fromSignal->getDataLen(), 5u);
    arLibDataFreeBuf(signalBuf);
    arLibDataFreeBuf(fromSignal);
    arLibDataFreeBuf(fromHeap);
    EXPECT_EQ(fromHeap, nullptr);
}

}  // namespace
