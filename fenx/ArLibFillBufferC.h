#pragma once
// Fills from the front and drains from the front; once draining has begun
// it takes no data until it is empty again.

#include "ArLibDataBufferC.h"

class ArLibFillBufferC : public ArLibDataBufferC {
public:
    explicit ArLibFillBufferC(unsigned capacity);
    virtual ~ArLibFillBufferC();
    ArLibFillBufferC(ArLibFillBufferC const&) = delete;
    ArLibFillBufferC& operator=(ArLibFillBufferC const&) = delete;

    bool isEmpty() const override { return write_ == read_; }
    bool isFull() const override { return write_ == capacity_; }
    unsigned getSize() const override { return capacity_; }
    unsigned getFillLevel() const override { return write_ - read_; }
    void clearBuffer() override;
    unsigned putData(void* data, unsigned size) override;
    unsigned putByte(unsigned char byte) override;
    unsigned putBytes(unsigned char byte, unsigned count) override;
    unsigned getData(void* data, unsigned size) override;
    unsigned deleteData(unsigned size) override;
    unsigned getByte(unsigned char& byte) override;

private:
    unsigned room(unsigned wanted) const;
    // Takes up to wanted bytes from the front, copying them to data unless
    // it is null.
    unsigned take(void* data, unsigned wanted);

    unsigned capacity_;
    unsigned char* storage_;
    unsigned write_ = 0;
    unsigned read_ = 0;
    bool fillEnabled_ = true;
};
