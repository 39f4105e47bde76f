#pragma once
// A byte buffer that data is put into and taken out of; each operation
// answers the number of bytes it moved.

class ArLibDataBufferC {
public:
    virtual bool isEmpty() const = 0;
    virtual bool isFull() const = 0;
    virtual unsigned getSize() const = 0;
    virtual unsigned getFillLevel() const = 0;
    virtual void clearBuffer() = 0;
    virtual unsigned putData(void* data, unsigned size) = 0;
    virtual unsigned putByte(unsigned char byte) = 0;
    virtual unsigned putBytes(unsigned char byte, unsigned count) = 0;
    virtual unsigned getData(void* data, unsigned size) = 0;
    virtual unsigned deleteData(unsigned size) = 0;
    virtual unsigned getByte(unsigned char& byte) = 0;

protected:
    ~ArLibDataBufferC() = default;
};
