#include "ruvoclisercbit.h"

#include "ruvocliserbase.h"
#include "ruvocliserprint.h"

#include <cerrno>
#include <cstring>

struct ruvoclisercbit__Module {
  int registered;
  int flag;  // stored, not consulted
  ruvoclisermemory__Callback fatal;
  ruvoclisermemory__Callback error;
  ruvoclisermemory__Callback debug;
  ruvoclisercbit__Tree* trees;  // newest first
};

using Node = ruvoclisercbit__Node;
using Tree = ruvoclisercbit__Tree;
using KeyRecord = ruvoclisercbit__KeyRecord;
using IdList = ruvoclisercbit__IdList;

namespace {

ruvoclisercbit__Module treeModules[ruvoclisermemory__modules];
// Faults found before a tree is known (a null tree) go to the module
// registered last: a program uses one module for its trees.
int lastModule = -1;

// Removal records the way down; an AVL tree fits 64 levels in any memory.
constexpr int maxPath = 64;

[[noreturn]] void treeFatal(int module, int line, int errNo, const char* text) {
  if (module >= 0 && module < ruvoclisermemory__modules && treeModules[module].fatal)
    treeModules[module].fatal("ruvoCliSerBit", line, module, errNo, text);
  ruvocliserbase__sigsegvOnDemand();
}

// Balance as -1 (left higher), 0, +1 (right higher).
int balanceOf(const Node* n) { return (n->balance & 3) - 1; }
void setBalance(Node* n, int b) { n->balance = static_cast<uint8_t>(b + 1); }

Node*& child(Node* n, int dir) { return dir < 0 ? n->left : n->right; }

size_t listBytes(uint32_t count) { return sizeof(IdList) + count * sizeof(uint64_t); }
IdList* listOf(const KeyRecord& rec) { return reinterpret_cast<IdList*>(rec.data); }

// <0, 0, >0 as the key a sorts before, with or after b.
int compare(const Tree* tree, const KeyRecord& a, const KeyRecord& b) {
  if (tree->type == ruvoclisercbit__type1) return a.key1 < b.key1 ? -1 : (a.key1 > b.key1 ? 1 : 0);
  const uint16_t la = static_cast<uint16_t>(a.key1), lb = static_cast<uint16_t>(b.key1);
  if (la != lb) return la < lb ? -1 : 1;
  return std::strcmp(reinterpret_cast<const char*>(a.key2), reinterpret_cast<const char*>(b.key2));
}

class TreeLock {
 public:
  explicit TreeLock(Tree* tree) : tree_(tree) {
    const int r = pthread_mutex_lock(&tree_->mutex);
    if (r != 0) treeFatal(tree_->module, __LINE__, r, "pthread_mutex_lock returns != 0");
  }
  ~TreeLock() {
    const int r = pthread_mutex_unlock(&tree_->mutex);
    if (r != 0) treeFatal(tree_->module, __LINE__, r, "pthread_mutex_unlock returns != 0");
  }
  TreeLock(const TreeLock&) = delete;
  TreeLock& operator=(const TreeLock&) = delete;

 private:
  Tree* tree_;
};

void checkTree(const Tree* tree) {
  if (tree == nullptr) treeFatal(lastModule, __LINE__, EINVAL, "(treeInst == NULL)");
  if (tree->type != ruvoclisercbit__type1 && tree->type != ruvoclisercbit__type2)
    treeFatal(tree->module, __LINE__, EINVAL, "invalid value for type!");
}

void checkRecordPointer(const Tree* tree, KeyRecord** rec) {
  if (rec == nullptr) treeFatal(tree->module, __LINE__, EINVAL, "(nPPtr == NULL)");
  if (*rec == nullptr) treeFatal(tree->module, __LINE__, EINVAL, "(*nPPtr == NULL)");
}

[[noreturn]] void brokenBalance(const Tree* tree, int line) {
  treeFatal(tree->module, line, EINVAL, "!!! fatal error in ruvoCliSerBit !!! ");
}

void* treeMalloc(const Tree* tree, size_t size) {
  return ruvoclisermemory__malloc(__FILE_NAME__, __LINE__, tree->module, size);
}

void treeFree(const Tree* tree, void* p) { ruvoclisermemory__free(__FILE_NAME__, __LINE__, tree->module, &p); }

IdList* newList(const Tree* tree, uint32_t count) {
  auto* list = static_cast<IdList*>(treeMalloc(tree, listBytes(count)));
  list->count = count;
  list->spare = 0;
  return list;
}

Node* takeNode(Tree* tree) {
  Node* n = tree->recycledFirst;
  if (n == nullptr) return static_cast<Node*>(treeMalloc(tree, sizeof(Node)));
  tree->recycledFirst = n->left;
  if (tree->recycledFirst == nullptr) tree->recycledLast = nullptr;
  return n;
}

void recycle(Tree* tree, Node* n) {
  n->left = n->right = nullptr;
  if (tree->recycledLast)
    tree->recycledLast->left = n;
  else
    tree->recycledFirst = n;
  tree->recycledLast = n;
}

Node* makeNode(Tree* tree, const KeyRecord& rec) {
  Node* n = takeNode(tree);
  n->left = n->right = nullptr;
  setBalance(n, 0);
  n->rec = rec;
  if (tree->type == ruvoclisercbit__type2) {
    // the node's own copy of the caller's list
    const IdList* from = listOf(rec);
    IdList* list = newList(tree, from->count);
    std::memcpy(ruvoclisercbit__ids(list), ruvoclisercbit__ids(const_cast<IdList*>(from)),
                from->count * sizeof(uint64_t));
    n->rec.data = reinterpret_cast<uint64_t>(list);
  }
  return n;
}

// Knuth's Algorithm A. Returns the existing node when the key is there.
Node* insertNode(Tree* tree, const KeyRecord& rec) {
  if (tree->root == nullptr) {
    tree->root = makeNode(tree, rec);
    return nullptr;
  }
  Node* parentOfS = nullptr;  // parent of the rebalancing point
  Node* s = tree->root;       // rebalancing point
  Node* p = tree->root;
  Node* q;
  for (;;) {
    const int c = compare(tree, rec, p->rec);
    if (c == 0) return p;
    const int dir = c < 0 ? -1 : 1;
    q = child(p, dir);
    if (q == nullptr) {
      q = makeNode(tree, rec);
      child(p, dir) = q;
      break;
    }
    if (balanceOf(q) != 0) {
      parentOfS = p;
      s = q;
    }
    p = q;
  }
  const int a = compare(tree, rec, s->rec) < 0 ? -1 : 1;
  Node* r = child(s, a);
  for (p = r; p != q;) {
    const int dir = compare(tree, rec, p->rec) < 0 ? -1 : 1;
    setBalance(p, dir);
    p = child(p, dir);
  }
  if (balanceOf(s) == 0) {
    setBalance(s, a);
    return nullptr;
  }
  if (balanceOf(s) == -a) {
    setBalance(s, 0);
    return nullptr;
  }
  if (balanceOf(r) == a) {  // single rotation
    p = r;
    child(s, a) = child(r, -a);
    child(r, -a) = s;
    setBalance(s, 0);
    setBalance(r, 0);
  } else if (balanceOf(r) == -a) {  // double rotation
    p = child(r, -a);
    child(r, -a) = child(p, a);
    child(p, a) = r;
    child(s, a) = child(p, -a);
    child(p, -a) = s;
    const int bp = balanceOf(p);
    setBalance(s, bp == a ? -a : 0);
    setBalance(r, bp == -a ? a : 0);
    setBalance(p, 0);
  } else {
    brokenBalance(tree, __LINE__);
  }
  if (parentOfS == nullptr)
    tree->root = p;
  else
    child(parentOfS, parentOfS->right == s ? 1 : -1) = p;
  return nullptr;
}

// Type 2 with an existing name: the node's identifiers, then the caller's.
void mergeIds(Tree* tree, Node* node, const KeyRecord& rec) {
  IdList* old = listOf(node->rec);
  const IdList* add = listOf(rec);
  IdList* merged = newList(tree, old->count + add->count);
  std::memcpy(ruvoclisercbit__ids(merged), ruvoclisercbit__ids(old), old->count * sizeof(uint64_t));
  std::memcpy(ruvoclisercbit__ids(merged) + old->count, ruvoclisercbit__ids(const_cast<IdList*>(add)),
              add->count * sizeof(uint64_t));
  treeFree(tree, old);
  treeFree(tree, reinterpret_cast<void*>(rec.key2));
  node->rec.data = reinterpret_cast<uint64_t>(merged);
}

// Removes the caller's identifiers from the node's list; true when some remain.
bool dropIds(Tree* tree, Node* node, const KeyRecord& rec) {
  IdList* list = listOf(node->rec);
  const IdList* drop = listOf(rec);
  uint64_t* ids = ruvoclisercbit__ids(list);
  const uint64_t* gone = ruvoclisercbit__ids(const_cast<IdList*>(drop));
  uint32_t kept = 0;
  for (uint32_t i = 0; i < list->count; ++i) {
    bool dropped = false;
    for (uint32_t k = 0; k < drop->count && !dropped; ++k) dropped = ids[i] == gone[k];
    if (!dropped) ids[kept++] = ids[i];
  }
  list->count = kept;
  if (kept != 0) return true;
  treeFree(tree, list);
  treeFree(tree, reinterpret_cast<void*>(node->rec.key2));
  return false;
}

struct PathStep {
  Node* node;
  int dir;
};

// After a removal: the subtree on path[i].dir of each step lost a level.
void retrace(Tree* tree, PathStep* path, int depth) {
  for (int i = depth - 1; i >= 0; --i) {
    Node* x = path[i].node;
    const int d = path[i].dir;
    const int b = balanceOf(x);
    if (b == d) {
      setBalance(x, 0);
      continue;
    }
    if (b == 0) {
      setBalance(x, -d);
      return;
    }
    Node* s = child(x, -d);
    const int bs = balanceOf(s);
    Node* top;
    bool shorter = true;
    if (bs != d) {  // single rotation
      child(x, -d) = child(s, d);
      child(s, d) = x;
      if (bs == 0) {
        setBalance(x, -d);
        setBalance(s, d);
        shorter = false;
      } else {
        setBalance(x, 0);
        setBalance(s, 0);
      }
      top = s;
    } else {  // double rotation
      Node* p = child(s, d);
      if (p == nullptr) brokenBalance(tree, __LINE__);
      child(s, d) = child(p, -d);
      child(p, -d) = s;
      child(x, -d) = child(p, d);
      child(p, d) = x;
      const int bp = balanceOf(p);
      setBalance(x, bp == -d ? d : 0);
      setBalance(s, bp == d ? -d : 0);
      setBalance(p, 0);
      top = p;
    }
    if (i == 0)
      tree->root = top;
    else
      child(path[i - 1].node, path[i - 1].dir) = top;
    if (!shorter) return;
  }
}

int removeNode(Tree* tree, const KeyRecord& rec) {
  if (tree->root == nullptr) return ruvoclisercbit__removeEmpty;
  PathStep path[maxPath];
  int depth = 0;
  Node* n = tree->root;
  int lastDir = 0;
  for (;;) {
    const int c = compare(tree, rec, n->rec);
    if (c == 0) break;
    lastDir = c < 0 ? -1 : 1;
    if (depth == maxPath) brokenBalance(tree, __LINE__);
    path[depth++] = {n, lastDir};
    n = child(n, lastDir);
    if (n == nullptr) return lastDir < 0 ? ruvoclisercbit__removeAbsentLeft : ruvoclisercbit__removeAbsentRight;
  }
  if (tree->type == ruvoclisercbit__type2 && dropIds(tree, n, rec)) return 0;

  Node* unlinked = n;
  Node* replacement;
  if (n->left != nullptr && n->right != nullptr) {
    // the in-order neighbour on the higher side takes the node's place
    const int side = balanceOf(n) > 0 ? 1 : -1;
    if (depth == maxPath) brokenBalance(tree, __LINE__);
    path[depth++] = {n, side};
    Node* m = child(n, side);
    while (child(m, -side) != nullptr) {
      if (depth == maxPath) brokenBalance(tree, __LINE__);
      path[depth++] = {m, -side};
      m = child(m, -side);
    }
    n->rec = m->rec;
    unlinked = m;
    replacement = child(m, side);
  } else {
    replacement = n->left != nullptr ? n->left : n->right;
  }
  if (depth == 0)
    tree->root = replacement;
  else
    child(path[depth - 1].node, path[depth - 1].dir) = replacement;
  recycle(tree, unlinked);
  retrace(tree, path, depth);
  return 0;
}

void printInOrder(const Tree* tree, const Node* n, int depth) {
  if (n == nullptr) return;
  printInOrder(tree, n->left, depth + 1);
  if (tree->type == ruvoclisercbit__type1) {
    const auto* record = reinterpret_cast<const uint32_t*>(n->rec.key2);
    RUVOCLISERPRINT(ruvocliserprint__channelTree, "level=%2i %5u 0x%llX", depth, record ? *record : 0u,
                    static_cast<unsigned long long>(n->rec.key1));
  } else {
    RUVOCLISERPRINT(ruvocliserprint__channelTree, "level=%2i %5u %s", depth, listOf(n->rec)->count,
                    reinterpret_cast<const char*>(n->rec.key2));
  }
  printInOrder(tree, n->right, depth + 1);
}

}  // namespace

void ruvoclisercbit__init(int flag, int module, ruvoclisermemory__Callback fatalCallback,
                          ruvoclisermemory__Callback error, ruvoclisermemory__Callback debug) {
  if (module < 0 || module >= ruvoclisermemory__modules) ruvocliserbase__abort1WhileParaInvalid(__FILE_NAME__, __LINE__);
  ruvoclisercbit__Module& entry = treeModules[module];
  if (entry.registered) return;
  entry.flag = flag;
  entry.fatal = fatalCallback;
  entry.error = error;
  entry.debug = debug;
  entry.registered = 1;
  lastModule = module;
}

int ruvoclisercbit__createTree(int module, Tree** out, int type) {
  if (module < 0 || module >= ruvoclisermemory__modules) ruvocliserbase__abort1WhileParaInvalid(__FILE_NAME__, __LINE__);
  if (type != ruvoclisercbit__type1 && type != ruvoclisercbit__type2)
    treeFatal(module, __LINE__, EINVAL, "invalid argument! type");
  if (out == nullptr) treeFatal(module, __LINE__, EINVAL, "!!! fatal error in ruvoCliSerBit   invalid argument !!!");
  auto* tree = static_cast<Tree*>(ruvoclisermemory__calloc(__FILE_NAME__, __LINE__, module, 1, sizeof(Tree)));
  tree->module = module;
  tree->type = type;
  const int r = pthread_mutex_init(&tree->mutex, nullptr);
  if (r != 0) treeFatal(module, __LINE__, r, "!!! fatal error in ruvoCliSerBit   can't init mutex !!!");
  tree->moduleEntry = &treeModules[module];
  tree->nextInModule = treeModules[module].trees;
  treeModules[module].trees = tree;
  *out = tree;
  return 0;
}

int ruvoclisercbit__removeTree(Tree*) { return 0; }

int ruvoclisercbit__insert(Tree* tree, KeyRecord* rec) {
  checkTree(tree);
  if (rec == nullptr) treeFatal(tree->module, __LINE__, EINVAL, "(nPtr == NULL)");
  TreeLock lock(tree);
  Node* existing = insertNode(tree, *rec);
  if (existing == nullptr) return 0;
  if (tree->type == ruvoclisercbit__type1) return ruvoclisercbit__keyExists;
  mergeIds(tree, existing, *rec);
  return 0;
}

int ruvoclisercbit__remove(Tree* tree, KeyRecord** rec) {
  checkTree(tree);
  checkRecordPointer(tree, rec);
  TreeLock lock(tree);
  return removeNode(tree, **rec);
}

int ruvoclisercbit__search(Tree* tree, KeyRecord** rec) {
  checkTree(tree);
  checkRecordPointer(tree, rec);
  TreeLock lock(tree);
  if (tree->root == nullptr) return ruvoclisercbit__searchEmpty;
  Node* n = tree->root;
  for (;;) {
    const int c = compare(tree, **rec, n->rec);
    if (c == 0) {
      **rec = n->rec;
      return 0;
    }
    n = c < 0 ? n->left : n->right;
    if (n == nullptr) return c < 0 ? ruvoclisercbit__searchAbsentLeft : ruvoclisercbit__searchAbsentRight;
  }
}

namespace {

// A list of one identifier, as the type-2 wrappers pass it.
struct OneId {
  IdList head;
  uint64_t id;
};

KeyRecord type2Key(OneId& list, uint32_t id, uint16_t length, const void* name) {
  list.head = IdList{1, 0};
  list.id = id;
  return KeyRecord{length, reinterpret_cast<uint64_t>(name), reinterpret_cast<uint64_t>(&list.head)};
}

}  // namespace

void ruvoclisercbit__insertType2(Tree* tree, uint32_t id, uint16_t length, const char* name) {
  checkTree(tree);
  if (name == nullptr) treeFatal(tree->module, __LINE__, EINVAL, "(nodeData.u.type2.nodeIdDataPtr == NULL)");
  // the tree owns its names: a copy from the module's memory, never read
  // beyond the caller's NUL
  const size_t room = length != 0 ? length : 1;
  auto* copy = static_cast<char*>(treeMalloc(tree, room));
  std::memset(copy, 0, room);
  std::memcpy(copy, name, strnlen(name, room - 1));
  OneId list;
  KeyRecord rec = type2Key(list, id, length, copy);
  if (ruvoclisercbit__insert(tree, &rec) != 0) treeFatal(tree->module, __LINE__, EINVAL, "ruvoclisercbit__insert() returns != 0");
}

void ruvoclisercbit__removeType2(Tree* tree, uint32_t id, uint16_t length, const char* name) {
  checkTree(tree);
  if (name == nullptr) treeFatal(tree->module, __LINE__, EINVAL, "(nodeData.u.type2.nodeIdDataPtr == NULL)");
  OneId list;
  KeyRecord rec = type2Key(list, id, length, name);
  KeyRecord* recPtr = &rec;
  if (ruvoclisercbit__remove(tree, &recPtr) != 0) treeFatal(tree->module, __LINE__, EINVAL, "ruvoclisercbit__remove() returns != 0");
}

int ruvoclisercbit__stat(Tree* tree) {
  checkTree(tree);
  TreeLock lock(tree);
  RUVOCLISERPRINT(ruvocliserprint__channelTree, "%s", "");
  printInOrder(tree, tree->root, 0);
  RUVOCLISERPRINT(ruvocliserprint__channelTree, "%s", "");
  return 0;
}

void ruvoclisercbit__test(int) {}
