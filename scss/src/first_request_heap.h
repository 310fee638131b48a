#pragma once
// The allocator's heap of a fresh process, made ready for a first request of megabytes.
namespace corvane {

// To be called at start-up, before the first request. A fresh process touches every page of its
// first request's memory for the first time, and on some virtual machines each fault costs tens
// of microseconds: where the allocator and the system allow it, the heap is grown once by a
// large step advised for huge pages, and large blocks are taken from it.
void prepare_first_request_heap();

// To be called once the first request is answered, before its memory is trimmed: the advice is
// withdrawn, so that the pages the idle process keeps are not gathered into huge ones, and the
// heap grows and shrinks in small steps again.
void end_first_request_heap();

}  // namespace corvane
