#pragma once

// Byte string with 16-bit lengths over three storage kinds: a growing heap
// block, a fixed buffer owned by the caller, or a constant view on
// characters owned elsewhere. HeapStr and ConstStr name two of the kinds.

class String {
public:
    enum TypeEnu { heapStr = 0, stackStr = 1, constStr = 2 };

    enum MatchEnu {
        matchExact = 0,
        matchNoCase = 1,
        matchNoAccents = 2,
        matchNoCaseCyrillic = 3,
        matchNoCaseGreek = 4,
        matchNoCaseNoAccents = 5
    };

    // 0xFFFF is "no position", so a string holds at most 0xFFFE characters.
    static constexpr unsigned short maxLen = 0xFFFE;
    static constexpr unsigned short noPos = 0xFFFF;

    static constexpr char const TrueTextP[] = "true";
    static constexpr char const FalseTextP[] = "false";
    static constexpr char const HexToLatinUpper[] = "0123456789ABCDEF";
    static constexpr char const HexToLatinLower[] = "0123456789abcdef";

    explicit String(TypeEnu type);
    String(unsigned short cap, char* buf);
    String(String const& s, char* buf, unsigned short cap);
    String(String const& s, char* buf, unsigned short cap, unsigned short n, unsigned short pos);
    String(char const* t, char* buf, unsigned short cap);
    String(char const* t, char* buf, unsigned short cap, unsigned short n);
    String(unsigned short n, char const* t, unsigned short cap, char* buf);
    String(unsigned short v, char* buf, unsigned short cap);
    String(unsigned int v, char* buf, unsigned short cap);
    String(char c, char* buf, unsigned short cap);
    String(String const& s);  // a view of the same characters, not a copy
    String(String const& s, unsigned short n, unsigned short pos);
    ~String();  // forgets the characters; only HeapStr frees

    String& operator=(String const& s);
    String& operator=(char const* t);

    // Growth: only a heap string grows.
    bool resize(unsigned short n);
    bool setCapacity(unsigned short n);

    // Setting; true when the whole source was taken.
    bool set(String const& s);
    bool set(String const& s, unsigned short n, unsigned short pos);
    bool set(char const* t);
    bool set(char const* t, unsigned short n);
    bool set(unsigned short n, char const* t);
    bool set(unsigned char v);
    bool set(unsigned short v);
    bool set(unsigned int v);
    bool set(unsigned long v);
    bool set(unsigned long long v);
    bool set(int v);
    bool set(long v);
    bool set(long long v);
    bool set(char c, unsigned short n);
    bool set(bool b);
    void setEmpty();

    // Appending.
    String& operator+=(String const& s);
    String& operator+=(char const* t);
    String& operator+=(unsigned char v);
    String& operator+=(unsigned short v);
    String& operator+=(unsigned int v);
    String& operator+=(unsigned long v);
    String& operator+=(unsigned long long v);
    String& operator+=(int v);
    String& operator+=(long v);
    String& operator+=(long long v);
    String& operator+=(char c);
    String& operator+=(bool b);
    bool append(String const& s, unsigned short n = noPos);
    bool append(char const* t, unsigned short n = noPos);
    bool append(unsigned char v, unsigned short width);
    bool append(unsigned short v, unsigned short width);
    bool append(unsigned int v, unsigned short width);
    bool append(unsigned long v, unsigned short width);
    bool append(unsigned long long v, unsigned short width);
    bool append(int v, unsigned short width);
    bool append(long v, unsigned short width);
    bool append(long long v, unsigned short width);
    bool append(bool b, unsigned short width);
    bool append(char c, unsigned short n);
    bool appendPadding(unsigned short n);
    bool appendHex(unsigned char v, bool upper = false);
    bool appendHex(unsigned short v, bool upper = false);
    bool appendHex(unsigned int v, bool upper = false);
    bool appendHex(unsigned long long v, bool upper = false);
    bool append7BitChars(char const* octets, unsigned short count);

    // Inserting, removing, replacing.
    bool insert(String const& s, unsigned short pos);
    bool insert(char const* t, unsigned short pos);
    bool insert(char c, unsigned short pos);
    void remove(unsigned short count, unsigned short pos);
    void removeFirst(unsigned short n);
    void removeLast(unsigned short n);
    bool replace(String const& s, unsigned short pos);
    bool replace(char const* t, unsigned short pos);
    bool replace(char c, unsigned short pos);
    void strip(char c);
    void stripNonDigits();
    void stripNonHexDigits();
    void stripCtrlChars();
    void stripAccents();
    void trimHead();
    void trimTail();
    void trim();
    void toUpper();
    void toLower();
    void toUpperCyrillic();
    void toLowerCyrillic();
    void toUpperGreek();
    void toLowerGreek();
    void greekToLatin();
    void latinToGreek();

    // Reading.
    unsigned short currLen() const { return len_; }
    bool isEmpty() const { return len_ == 0; }
    bool isNotEmpty() const { return len_ != 0; }
    char const* cstr() const;
    unsigned short cStr(char* dst, unsigned short size) const;
    unsigned short uStr(char* dst, unsigned short size) const;
    char operator[](unsigned short pos) const;

    // Comparing.
    bool operator==(String const& s) const;
    bool operator==(char const* t) const;
    bool operator!=(String const& s) const;
    bool operator!=(char const* t) const;
    bool operator<(String const& s) const;
    bool operator<(char const* t) const;
    bool operator<=(String const& s) const;
    bool operator<=(char const* t) const;
    bool operator>(String const& s) const;
    bool operator>(char const* t) const;
    bool operator>=(String const& s) const;
    bool operator>=(char const* t) const;
    int compare(String const& other, MatchEnu mode = matchExact, unsigned short n = noPos) const;
    int compare(char const* text, MatchEnu mode = matchExact, unsigned short n = noPos) const;

    // Searching: a position or noPos.
    unsigned short find(String const& needle, MatchEnu mode = matchExact, unsigned short start = 0) const;
    unsigned short find(char const* needle, MatchEnu mode = matchExact, unsigned short start = 0) const;
    unsigned short find(char c, MatchEnu mode = matchExact, unsigned short start = 0) const;
    unsigned short findFirst(String const& needle, MatchEnu mode = matchExact) const;
    unsigned short findFirst(char const* needle, MatchEnu mode = matchExact) const;
    unsigned short findFirst(char c, MatchEnu mode = matchExact) const;
    bool contains(String const& needle, MatchEnu mode = matchExact) const;
    bool contains(char const* needle, MatchEnu mode = matchExact) const;
    bool contains(char c, MatchEnu mode = matchExact) const;
    unsigned short findLast(String const& needle, MatchEnu mode = matchExact) const;
    unsigned short findLast(char const* needle, MatchEnu mode = matchExact) const;
    unsigned short findLast(char c, MatchEnu mode = matchExact) const;

    // Predicates; all true for the empty string.
    bool allDigits() const;
    bool allDigitsWithDots() const;
    bool allHexDigits() const;
    bool allAlphaNoAccents() const;
    bool allAlphaNumNoAccents() const;
    bool allAlpha() const;
    bool allAlphaNum() const;

    // Numbers from text: true and the value, or false and 0.
    bool toInt(unsigned char& v) const;
    bool toInt(unsigned short& v) const;
    bool toInt(unsigned int& v) const;
    bool toInt(signed char& v) const;
    bool toInt(short& v) const;
    bool toInt(int& v) const;
    bool toHex(unsigned char& v) const;
    bool toHex(unsigned short& v) const;
    bool toHex(unsigned int& v) const;
    bool fromInt(char const* format, unsigned char v);
    bool fromInt(char const* format, unsigned short v);
    bool fromInt(char const* format, unsigned int v);
    bool fromInt(char const* format, unsigned long v);
    bool fromInt(char const* format, unsigned long long v);
    bool increment();
    bool decrement();

    // Per-character rules (Latin-1, Windows-1251, ISO 8859-7, GSM 7-bit).
    static void toUpperChar(char& c);
    static void toLowerChar(char& c);
    static void toUpperCharCyrillic(char& c);
    static void toLowerCharCyrillic(char& c);
    static void toUpperCharGreek(char& c);
    static void toLowerCharGreek(char& c);
    static void stripAccentsChar(char& c);
    static void greekToLatinChar(char& c);
    static void latinToGreekChar(char& c);
    static void gsm7BitToLatin1(char& c);
    static bool cmpChars(char a, char b, MatchEnu mode);
    // The byte as the match mode compares it.
    static unsigned char matchForm(char c, MatchEnu mode);

protected:
    String(TypeEnu type, unsigned short len, unsigned short cap, char* chars);

    // Makes room for n characters: grows a heap string, checks a fixed buffer,
    // refuses a view (its characters belong to someone else).
    bool hasRoom(unsigned int n);
    void setLen(unsigned short n);
    void freeBlock();
    bool setChars(char const* p, unsigned int n, bool cutIsFailure);
    bool setDecimal(char const* text);
    bool fromIntText(char const* format, unsigned long long v, bool wide);
    bool insertChars(char const* p, unsigned int n, unsigned short pos);
    bool appendChars(char const* p, unsigned int n);
    void appendCut(char const* p, unsigned int n);
    bool appendBlanked(char const* text, unsigned short width, bool blanksInFront);
    bool appendHexDigits(unsigned long long v, unsigned short digits, bool upper);
    bool replaceChars(char const* p, unsigned int n, unsigned short pos);
    void keepChars(bool (*keep)(unsigned char c, char arg), char arg);
    void applyToChars(void (*rule)(char&));
    unsigned short findChars(char const* needle, unsigned int n, MatchEnu mode, unsigned short start) const;
    unsigned short findLastChars(char const* needle, unsigned int n, MatchEnu mode) const;
    bool allChars(bool (*test)(unsigned char)) const;

    TypeEnu type_;
    unsigned short len_;
    unsigned short cap_;
    char* chars_;
};
