#include "ruvocpthread.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <pthread.h>
#include <sys/prctl.h>

#include "ruvomemory.h"

namespace {

constexpr size_t kStackSize = 128 * 1024;
constexpr size_t kThreadNameChars = 15;

struct Block {
  RuvocpthreadRequest request;  // first: the area handed out is the block
  pthread_mutex_t mutex;
  pthread_cond_t cond;
  bool started;
  int result;
  int errNo;
};

Block* blockOf(RuvocpthreadRequest* area) { return reinterpret_cast<Block*>(area); }

int fail(Block* block, int code, int errNo) {
  block->result = code;
  block->errNo = errNo;
  return code;
}

void* run(void* argument) {
  auto* block = static_cast<Block*>(argument);
  pthread_mutex_lock(&block->mutex);
  void* (*start)(void*) = block->request.start;
  void* startArgument = block->request.argument;
  char name[kThreadNameChars + 1] = {};
  std::memcpy(name, block->request.name, kThreadNameChars);
  prctl(PR_SET_NAME, name, 0, 0, 0);
  block->started = true;
  pthread_cond_signal(&block->cond);
  pthread_mutex_unlock(&block->mutex);
  return start ? start(startArgument) : nullptr;
}

}  // namespace

RuvocpthreadRequest* ruvocpthread__getCreateStorage() {
  auto* block =
      static_cast<Block*>(ruvoclisermemory__calloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, 1, sizeof(Block)));
  return block ? &block->request : nullptr;
}

int ruvocpthread__create(RuvocpthreadRequest* area) {
  Block* block = blockOf(area);
  block->started = false;
  int e;
  if ((e = pthread_mutex_init(&block->mutex, nullptr)) != 0) return fail(block, 129, e);
  if ((e = pthread_cond_init(&block->cond, nullptr)) != 0) return fail(block, 135, e);
  pthread_attr_t attr;
  if ((e = pthread_attr_init(&attr)) != 0) return fail(block, 148, e);
  struct AttrGuard {
    pthread_attr_t* attr;
    ~AttrGuard() { pthread_attr_destroy(attr); }
  } guard{&attr};
  if ((e = pthread_attr_setinheritsched(&attr, PTHREAD_INHERIT_SCHED)) != 0) return fail(block, 154, e);
  if ((e = pthread_attr_setstacksize(&attr, kStackSize)) != 0) return fail(block, 160, e);
  if ((e = pthread_mutex_lock(&block->mutex)) != 0) return fail(block, 167, e);
  pthread_t thread;
  if ((e = pthread_create(&thread, &attr, run, block)) != 0) {
    pthread_mutex_unlock(&block->mutex);
    return fail(block, 177, e);
  }
  while (!block->started) {
    if ((e = pthread_cond_wait(&block->cond, &block->mutex)) != 0) {
      pthread_mutex_unlock(&block->mutex);
      return fail(block, 196, e);
    }
  }
  if ((e = pthread_mutex_unlock(&block->mutex)) != 0) return fail(block, 202, e);
  if ((e = pthread_detach(thread)) != 0) return fail(block, 209, e);
  return fail(block, 0, 0);
}
