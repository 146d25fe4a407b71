// Undo in the estimate window at 50 000 items, timed as the user sees it: from the undo key
// (Alt+Backspace) to the end of the grid's repaint that follows it. The undo list opens on
// the key and takes Enter at once (its newest line), the question is answered "Tak" by the
// scripted prompter. Each step is undone once:
//   - "F8": a position deleted with F8 on its row;
//   - "ilosc": a position's quantity changed as the row editor commits it (its undo copy,
//     then the quantity in one change);
//   - "wklejenie": 1 000 items added in one change after the undo copy the paste takes.
// The last two are made through the engine (the row editor and the paste need the online
// catalogues and a marked source window); the undo, which is what is timed, is the user's.
// Between the step and the undo the window has its idle time once, as it has when the user
// lifts a finger between two keys (the window starts preparing the restore then), and then,
// when asked (PAUSE, ms), the events of that long a pause.
//
// Wall time, offscreen (QT_QPA_PLATFORM=offscreen), on the program's window built as the
// tests build it (an in-memory store, the window on a test host of 1280 x 1000). The anchor,
// measured in the same run: one repaint of the grid alone. The first undo of the process is
// reported apart from the medians of the later ones.
//
//   bench_undo_okno [ITEMS=50000] [RUNS=3] [PAUSE=0] [BEFORE]
//
// BEFORE (ms): the user's time before each step, the window idle about every 100 ms of it
// as after each key; without it the step follows the undo before at once.
//
// Every undo of LURAX_BENCH_WOLNE ms or more (40 unless set) is told at the end: the main
// thread's page faults, wait for a processor and runs of the pool taken fresh over it, how
// its prepared restore stood at the key, how long it was waited for, the phases of its build
// (read, calculation, check, each with its thread's time without a processor) and how long
// the freeing thread was busy beside it; with LURAX_BENCH_DZIENNIK set, the whole journal of
// the restores' and the freeing thread's work (WermatMgr_Dziennik.h) from the step before the
// undo before it up to its repaint.
//
// The window has no redo: an undone step is gone with its copy, so only undo is timed.
//
// First figures (50 000 items, 3 runs, the shared machine at a load of 7-8): undo straight
// after the step (PAUSE 0) 333-446 ms, the first of the process 867 ms; after a pause of
// 1.5 s 111-162 ms, the first 97 ms (its restore was ready). Where the undo after a pause
// went (perf): nine tenths of it was the error check of the whole restored estimate, asked
// by the row buttons for the colour of the errors button (every use named its place in
// three strings, error or not), the rest the window's two measurements of every position
// (each building the position's full number) and two rebuilds of the row map (one by the
// restore's events, one by entering the update mode again). Straight after a step the undo
// waits for the restore being prepared (read, calculation and check on the preparing
// thread, 0.3-0.7 s at 50 000 items, 1-2 s the first time in a process).
//
// Then the prepared restore checked on its own thread, the check naming a use's place only
// for a problem, the measurement counting the numbers' lengths. The build before and after
// interleaved at a load of 19-21, medians of three runs: after a pause of 1.5 s F8 275 ->
// 85 ms, quantity 225 -> 86 ms, paste 263 -> 81 ms (ratio to the anchor 52-63 -> 20-21); the
// first undo 2.4 s -> 0.8 s (its preparation was not done within the pause at that load; with
// a pause of 3-4 s at a load of 11-17 it is 43-77 ms); straight after a step 0.39-0.52 s
// before and 0.49-0.66 s after (the wait for the preparation, within the noise). At a load of
// 10-11 later undos after a pause take 42-68 ms. What is left of an undo after a pause: the
// second measurement and rebuild of the rows (about two fifths), the row map's first rebuild
// (a quarter), the row buttons. An undo straight after a step stays bound by the read and
// the calculation of the copy: below 80 ms it needs the copy to carry the calculated values
// (or the undo to redo only what the step changed).
//
// Then an undo in the update mode refreshes the window's state instead of entering the mode
// again (which measured the estimate and rebuilt every row a second time). The main thread's
// processor time of an undo (printed beside the wall time; the wall time on this machine
// moves with the other work by a factor of two): 44-128 ms before, 29-59 ms after, two pairs
// interleaved at a load of 22. At a load of 16-19: after a pause of 2 s the first undo 48 ms,
// later ones 55-98 ms (processor 40-49 ms); straight after a step 0.61-0.65 s, the first
// 3.4 s, of which the main thread works 38-46 ms (109 ms the first) and waits for the
// preparing thread the rest. What the main thread still does (perf): the restore's events
// measure the estimate and rebuild the row map over the new objects (each about a third),
// the undo list and the row buttons.
//
// Then the restore of each new copy is prepared as soon as the copy is taken (once the window
// has asked for preparations in its idle time), so that the read and the calculation run
// beside the step itself, and an undo that reads its copy on the spot calculates it as well.
// The build before and after interleaved, medians of three undos of each step, wall ms:
//   - straight after the step (three pairs, load 38-40, anchors 2.0-6.5 ms): F8 539-566 ->
//     241-427, quantity 304-633 -> 362-495, paste 316-525 -> 249-376; the first undo of the
//     process 1.4-1.7 s -> 1.2-2.3 s (its read meets fresh memory either way);
//   - after a pause of 300 ms (two pairs, load 29-31): F8 274-294 -> 63-152, quantity
//     291-329 -> 170-184, paste 103-261 -> 35-39 (ratio to the anchor 29-92 -> 8-52);
//   - after a pause of 2 s (two pairs, load 34-42): 33-89 before and 33-97 after, the first
//     undo 160-517 -> 37-273.
// The main thread's processor time stays 20-50 ms. Still not met: 80 ms straight after a
// step. The undo then waits for the preparing thread's read of the copy (about 0.1 s at
// 50 000 items) and its calculation (0.14-0.17 s); carrying the calculated values with the
// copy did not shorten the calculation (bench_undo), and the read is the container's.
//
// Then the window's idle time after opening (before any step) asks for prepared restores:
// the memory of the first restore is made ready at once and the first copy is prepared as
// soon as it is taken, as every later one was. This benchmark now gives the window that idle
// time once after opening, as the program does; the build before did nothing in it. Three
// pairs interleaved, medians of three undos of each step, wall ms:
//   - straight after the step (load 17-18): the first undo of the process 1 081 / 2 530 /
//     1 208 -> 739 / 1 065 / 1 036; the later ones within the noise (F8 296-410, quantity
//     307-437, paste 222-399 in both builds);
//   - after a pause of 300 ms (two pairs, load 17-18): the first undo 758 / 681 -> 433 / 288;
//     the later ones 31-58 before, 36-193 after (one run of 84-193; the runs at 2 s show no
//     such difference);
//   - after a pause of 2 s (three pairs, load 14-17): the first undo 63 / 55 / 48 -> 44 / 32
//     / 34, as the later ones (28-89 in both builds).
// What the first undo straight after a step still waits for is the first touch of the second
// estimate's memory: the runs made ready in the idle time after opening are still being
// faulted in (huge pages, each fault with the system's compaction, perf) when the first copy
// is read beside them. Where the preparing thread's calculation of the restore goes (a
// clock around each step of a scratch build, load 17-19, six restores at 50 000 items): the
// top groups (each item's pricing, then the groups' sums) 93-233 ms, the resource totals
// 17-69 ms, the estimate's records 2-4 ms. Carrying the items' calculated values with the copy would leave
// the groups' walk over the items for their sums and the resource totals (about half);
// nothing less than carrying the groups', the resources' and the estimate's values as well
// removes the calculation from the undo.
//
// Then the window's idle time also writes the estimate as it stands, as the next step's copy
// would be, and prepares its restore on a second thread; the step's own copy, compared with
// it byte for byte, takes that copy and its preparation over when they are the same. After an
// undo the restored copy stands for the next step's (it holds what the estimate now holds)
// and is prepared again at once. An undo straight after a step then waits for a preparation
// begun when the user came to the step, not when the step began. Carrying the calculated
// values in the copy was not taken: it would leave the read of the copy (0.09-0.13 s at
// 50 000 items) in the undo's wait, and what a calculation sets reaches past the values
// (purchase-cost lines, auxiliary materials, the items' price records and content marks,
// scaffolding quantities, the uses', resources' and variants' quantities, the incremental
// calculation's own records), each of which a carried copy would have to restore exactly.
// The build before and after interleaved, load 35-47 (the machine shared by seven builds),
// medians of the later undos straight after the step (PAUSE 0), wall ms:
//   - with 1.5 s before each step (BEFORE 1500; two pairs): F8 335 / 431 -> 96 / 141,
//     quantity 477 / 379 -> 115 / 41, paste 317 / 324 -> 60 / 39; the first undo of the
//     process 362 / 309 -> 98 / 143 (at a load of 41 earlier: 29-46, the first 83); the main
//     thread's processor time of an undo 40-55 ms either way, so below 80 ms of wall time
//     needs a machine less loaded than this one;
//   - with no time before the step (one pair): F8 569 -> 326, quantity 637 -> 658, paste
//     446 -> 198, the first 772 -> 265 (the preparation begins at most a moment earlier;
//     within the noise but for the first undo, whose copy was prepared in the idle time
//     after opening);
//   - after a pause of 2 s (one pair): 106-144 before, 78-115 after; the first 61 -> 84.
// The cost: the idle step after opening, after an undo that could not hand its copy on, or
// after a change the user made without a step, writes a copy on the main thread (idle steps
// at most 40-86 ms after, 0 before; up to 0.2 s when it writes all 50 000 items), and the
// process holds a third estimate and one more copy: peak memory 821-829 MB -> 944-1 221 MB.
//
// Then a preparation dropped while it is read or calculated stops at its next group, and the
// restored copy's second restore begins as the undo begins instead of after the window's
// refresh. Why the quantity step alone missed 80 ms with 300 ms before it: its copy was taken
// over (the same bytes, every run), but late. The idle time between the F8 step and its undo
// wrote the estimate after the deletion and began preparing it on the spare thread; the undo
// dropped that and asked the same thread for the restored copy's second restore, which waited
// for the dropped build to end (read, calculation and check, about 0.3 s) before it began. The
// quantity step, which follows the F8 undo, took over a preparation far from done. Three
// builds interleaved (main; the stop alone; both), medians of three undos of each step, wall
// ms, 50 000 items:
//   - BEFORE 300 (three rounds, load 3.6-5.2): quantity 105 / 167 / 151 -> 31 / 28 / 34 ->
//     28 / 26 / 27; F8 59 / 46 / 284 -> 32 / 30 / 39 -> 30 / 27 / 28; paste 27-34 and the
//     first 31-41 in all three; peak 940-990 MB in all three. Four pairs before (main; the
//     stop alone) at a load of 3-6: quantity 158 / 98 / 56 / 82 -> 24 / 24 / 25 / 25;
//   - BEFORE 1500 (three rounds, load 1.9-3.4): every step 25-40 in all three, the first
//     31-54;
//   - BEFORE -1 (four rounds, load 1.7-2.2): quantity 196 / 221 / 513 / 202 -> 149 / 187 /
//     246 / 209 -> 200 / 167 / 152 / 189; paste 143 / 126 / 117 / 111 -> 40 / 94 / 119 / 103
//     -> 31 / 44 / 43 / 44; F8 54-304 / 49-90 / 40-124; the first 44-246 / 67-365 / 89-216;
//     at a load of 5.4-7.2 quantity 192-389 / 130-287 / 27-155, paste 87-145 / 93-137 /
//     30-111. Peak memory 894-1 105 / 929-997 / 1 119-1 229 MB: the second restore is now
//     built while the replaced estimate is not yet freed (and, straight after a step, while
//     the first restore is still being built), about 0.2 GB more at the peak.
// Still not met: the undo straight after a step made at once (BEFORE -1). A clock around the
// preparing threads' work (a scratch build, load 9): the idle step after opening wrote the
// whole estimate in 0.15-0.16 s on the main thread, then the first build read it in 0.10 s,
// calculated it in 0.19-0.21 s and checked it in 0.05 s; the first undo came 0.41-0.48 s after
// that idle step began and waited 0.04-0.09 s. Later builds take 0.29-0.38 s (read 0.10-0.18
// s beside the undo that begins them, calculation 0.13-0.15 s, check 0.05 s), and the quantity
// step's undo comes 0.24-0.35 s after the F8 undo before it (the step is made through the
// engine, at once; a user types a quantity in several keys): it waited 36-95 ms. Below 80 ms
// there needs a shorter read and calculation of the copy.
//
// Then the calculation and the error check of a large estimate are split over the process's
// kept threads: the top groups are calculated in parts (the run's prices, the subgroup lists
// and the one-off equipment costs made ready first), the resource totals worked out in parts
// and added in the walk's order, the groups checked in parts and their problems joined in the
// groups' order; every amount, total and problem line as on one thread (a dump of every .lur
// under tests/ and of the 5 000- and 50 000-item estimates read and calculated by both builds,
// the same but for the clock of the read's session). An estimate with scaffolding is done on
// one thread (its quantity follows items in other groups as far as the walk has come). The
// preparation's calculation and check of the 50 000-item copy alone (bench_skala, "przeliczenie
// i sprawdzenie kopii (sciana)", the same run with the threads held for one thread, anchor
// read+memcpy 9.6-10.1 ms; three runs, load 7.8-9.0): 116-170 ms split, 335-368 ms on one
// thread; with the run's prices taken in parts too, two runs at a load of 16 (anchor 9-16 ms):
// 161-200 ms split, 290-388 ms on one thread. This benchmark, main's build and this one
// interleaved, BEFORE -1, medians of the later undos (RUNS 5), wall ms:
//   - three pairs at a load of 7.9-9.8 (anchors 3.1-4.3 ms): the first undo of the process
//     460 / 95 / 109 -> 47 / 64 / 97; F8 173 / 45 / 40 -> 137 / 31 / 49; quantity 55 / 100 /
//     140 -> 32 / 156 / 72; paste 90 / 54 / 39 -> 51 / 42 / 32;
//   - with the prices in parts, three pairs at a load of 14.0-14.5 (anchors 2.6-3.0 ms): the
//     first 170 / 209 / 86 -> 43 / 28 / 177; F8 30 / 81 / 47 -> 50 / 33 / 29; quantity 127 /
//     113 / 113 -> 97 / 100 / 59; paste 32 / 56 / 30 -> 94 / 31 / 27;
//   - peak memory 1 166-1 281 -> 1 187-1 345 MB: up to 0.1 GB more, not yet looked into (a
//     likely cause: the records of values the parts make, each item's, each use's and the
//     purchase-cost lines, come from the kept threads' free lists, not the preparing
//     thread's runs).
// Still not met at every undo: the quantity step's undo still waits for its preparation (the
// copy's read, 0.06-0.1 s at these loads, is the other half of it), and the split parts wait
// for the processors the machine's other work holds. A clock around each step of a scratch
// build (load 10-12): the top groups 117-135 ms on one thread, 59-67 ms split; the resource
// totals 25-30 ms on one thread; the run's prices, then taken beforehand on the calling
// thread, 6-10 ms.
//
// With the split calculation, the ATH import's inputs in blocks and the item's free over fewer
// lines all in, on a quiet machine (load 0.75-1.65), main's build before them and this one
// interleaved, BEFORE -1, RUNS 5, medians of the later undos, wall ms: the first undo of the
// process 99.7 / 87.6 -> 47.1 / 31.1; F8 76 / 95 -> 30.5 / 29.9; quantity 204 / 116 -> 45 /
// 30 (max 244 / 234 -> 174 / 71); paste 33 / 44 -> 32 / 33; anchors 2.7-3.5 ms; the main
// thread's own time 29-47 ms of each; peak memory 1 171-1 235 -> 1 333-1 376 MB. Every median
// is under 80 ms with no pause before the step; one quantity undo in ten still waited for its
// preparation (174 ms).
//
// Why that one waited (a clock around each preparation's phases, the step's copy and the
// undo's wait, BEFORE -1, load 17-20): every step here starts from the estimate the undo
// before restored, so its copy is that undo's copy again (the same bytes, taken over), and
// its undo needs a second restore of it. That restore was begun only as the undo before it
// began; read, calculation and check then took 0.25-0.27 s (0.95 s in the first run, on
// fresh memory), while that undo, the step (its whole copy written first, 0.1 s) and the
// idle time between spanned 0.25-0.5 s. Another delay on the same thread: a preparation
// dropped by the undo cannot leave its copy of the bytes halfway (once 0.17 s). The idle
// step never wrote a copy here (the restore was busy) and the pool was not the cause.
// Then each copy is prepared a second time on a third thread as soon as it is taken (once
// the first restore of a copy prepared afresh is read, beside one taken over, which is a
// second restore begun a step before), on a thread that is not finishing a dropped one; the undo
// hands it on as the next step's instead of beginning it; the memory of two restores is
// made ready after opening; and the idle step writes no copy for the next step while either
// restore of the newest copy is still being built. main's build and this one interleaved,
// BEFORE -1, RUNS 5, later undos, median (max) wall ms, three pairs at a load of 18.7-19.0
// (anchors 1.9-3.3 ms):
//   - F8 141.6 (291.7) / 32.7 (120.2) / 177.8 (186.6) -> 41.2 (53.0) / 39.9 (44.5) / 45.1
//     (113.9); quantity 82.5 (254.6) / 77.2 (203.0) / 49.2 (272.6) -> 39.4 (323.2) / 47.8
//     (52.9) / 39.5 (312.1); paste 98.2 (340.1) / 33.4 (66.5) / 71.0 (163.6) -> 61.6 (68.0)
//     / 51.2 (57.3) / 47.5 (55.6); the first undo 616.6 / 316.5 / 419.5 -> 207.6 / 160.0 /
//     195.0; idle steps at most 22-40 ms -> 0-0.1 ms; peak 1 182-1 278 -> 1 240-1 287 MB.
//   - three pairs at a load of 10-11 before the last change (the idle step still writing):
//     maxima of the later undos 93-294 -> 37-231, the first 254-346 -> 238-806.
//   - BEFORE 300, RUNS 3, three pairs at a load of 18.7-20.9: later undos 33-81 (max 38-568)
//     -> 35-80 (max 38-96); the first 29-34 -> 38-273.
// The second restore above began only once the first was built; begun once the first is
// read (three pairs at a load of 22.7-23.4): F8 60.9 (142.2) / 33.9 (52.2) / 111.1 (173.6) ->
// 56.1 (65.4) / 76.7 (91.2) / 33.9 (44.0); quantity 50.7 (145.1) / 91.0 (425.3) / 67.3
// (293.6) -> 61.5 (325.3) / 51.8 (152.1) / 41.8 (527.9); paste 38.1 (244.4) / 66.0 (120.8) /
// 75.4 (239.3) -> 60.7 (73.0) / 60.4 (309.3) / 40.6 (64.9); the first 743.6 / 281.6 / 157.7
// -> 223.8 / 334.1 / 302.0. Each undo over 80 ms of this build at a load of 21 (three runs):
// the first run's F8 and quantity every time, then one to three of the later twelve.
// Three pairs more at a load of 9.2-10.4 (anchors 1.9-2.6 ms): F8 29.3 (30.1) / 16.6 (18.3)
// / 15.6 (115.7) -> 20.2 (27.4) / 18.1 (23.5) / 16.9 (19.1); quantity 23.0 (196.1) / 36.5
// (149.0) / 15.4 (35.7) -> 23.5 (29.4) / 21.3 (29.4) / 18.0 (80.3); paste 28.8 (31.9) / 80.1
// (128.4) / 24.4 (87.1) -> 18.0 (22.1) / 19.3 (183.4) / 21.4 (63.2); the first 169.4 / 145.4 /
// 120.5 -> 200.5 / 111.9 / 161.9 (not met by either: the first restore of the process reads
// into fresh memory); peak 1 168-1 297 -> 1 302-1 334 MB. BEFORE 300 (two pairs, load 11-13):
// every undo 15-34 ms in both, the first 31-34 -> 21.
// At these loads (the machine shared by several builds) a read, calculation and check take
// 0.25-0.6 s against 0.15-0.2 s when quiet, and no undo straight after a step is safe; the
// 80 ms wants a quiet machine to be judged.
//
// Then each preparation reads its copy where it lies, through a read-only view (a memory
// stream over the copy's bytes with a position of its own), instead of copying the bytes into
// a buffer of its thread first: no buffer of a copy's size per preparing thread (two of them
// were faulted in by the first restores of a process), and a dropped build now stops at the
// read's next group at once. A clock around each phase (a scratch build, BEFORE -1, load
// 13-15): the first copy's build begins in the idle step after opening (the next step's copy,
// taken over by the F8 step), 0.37-0.39 s before the first undo; its read took 0.28-0.42 s,
// the calculation 0.09-0.19 s and the check 0.02-0.08 s, so the first undo waited 78-226 ms;
// later reads took 0.14-0.62 s at these loads against about 0.1 s on a quiet machine, the
// first no longer than the later ones. The build before and this one interleaved, BEFORE -1,
// RUNS 5, median (max) of the later undos, wall ms:
//   - load 13.0-14.7: the first undo 283.7 / 213.8 / 156.0 -> 137.3 / 290.4 / 228.0; F8 24.4
//     (46.0) / 22.0 (39.8) / 29.6 (36.4) -> 33.3 (65.0) / 35.5 (50.0) / 48.9 (50.7); quantity
//     17.4 (369.3) / 78.1 (146.2) / 24.7 (52.3) -> 24.9 (173.3) / 18.3 (209.9) / 51.2 (91.3);
//     paste 33.0 (206.4) / 80.9 (201.9) / 29.6 (322.2) -> 38.3 (383.2) / 26.0 (39.5) / 23.5
//     (181.0); peak 1 303-1 381 -> 1 211-1 291 MB;
//   - load 15.7-18.4: the first 334.5 / 277.3 / 278.5 -> 189.0 / 213.7 / 198.3; F8 42.2 (43.0)
//     / 38.1 (47.3) / 42.0 (46.7) -> 38.8 (58.2) / 23.8 (73.7) / 48.7 (66.3); quantity 62.2
//     (100.3) / 27.9 (74.1) / 36.8 (212.9) -> 25.1 (66.3) / 28.7 (237.6) / 32.4 (204.2); paste
//     37.3 (47.0) / 36.3 (48.5) / 26.1 (41.2) -> 47.0 (330.6) / 50.6 (204.8) / 57.3 (371.6);
//     peak 1 240-1 322 -> 1 262-1 304 MB.
// Medians within the noise, maxima over 80 ms in both at these loads; the first undo lower in
// four rounds of six. Still not met on this machine: the first build begins in the idle step
// just before the first step and needs read, calculation and check (0.25 s quiet, 0.4-0.7 s at
// a load of 14) within the step and the time up to the undo; an undo after 0.4 s at most
// needs a shorter read (the container's) or a first build begun earlier than the idle step.
//
// Then the window's manager reads an estimate opened from the store a second time, beside the
// opening, from the same stored bytes, and calculates and checks it. The idle time's copy (or
// the first step's when no idle time came between) takes that restore over: the preparing
// thread then gives it the opened estimate's session date (the one field in which the two
// reads differed) and the window's layout of it (its display flags, made since the opening),
// writes it as its copy would be and compares the bytes; only when they differ is the copy
// read and prepared itself. The second restore of that copy is begun in the same idle time,
// not with the first step. This benchmark now lays the opened estimate out as the window's
// opening does (the build before runs without it; its idle time writes the laid-out estimate
// either way). A clock around each phase (a scratch build, BEFORE -1, load 7-10): the
// opening's own read 0.42-0.59 s (0.43 s without the second read beside it, within the
// noise), the second read ends about with it, its calculation 0.1-0.17 s, its write 0.07-0.23
// s, its check 0.04-0.07 s; the first undo came 0.9-1.2 s after the opening began and waited
// 0-0.04 s; the copies agreed in every run (in the program under X, in two openings of four:
// the reopened estimate's, undone twice, agreed). Later, with the second restore begun with
// the first step, the second undo of the process (the quantity step's) was the slowest (77-288
// ms in three runs), begun in the idle time 17-42 ms. The build before and this one
// interleaved, BEFORE -1, RUNS 5:
//   - three pairs at a load of 8.5-10.2 (the copy written at once, the second restore with the
//     step): the first undo 217.0 / 548.3 / 248.1 -> 40.0 / 39.5 / 38.5 ms;
//   - three pairs at a load of 12.8-12.9 (anchors 1.3-2.0 ms), all of the above: the first
//     undo 248.7 / 91.5 / 242.5 -> 32.9 / 14.4 / 20.2; later undos, median (max): F8 29.1
//     (29.6) / 17.4 (31.4) / 46.9 (81.3) -> 19.7 (24.5) / 11.8 (15.8) / 22.0 (24.9); quantity
//     22.0 (212.3) / 16.5 (56.7) / 32.7 (272.4) -> 13.2 (38.5) / 15.3 (24.4) / 35.5 (204.3);
//     paste 97.0 (297.8) / 61.4 (74.6) / 26.4 (52.4) -> 105.1 (300.3) / 12.6 (52.7) / 19.3
//     (38.1); peak 1 229-1 310 -> 1 267-1 299 MB.
//   - three pairs at a load of 16.8-18.9: the first undo 31.3 / 282.1 / 223.4 -> 43.4 / 17.4 /
//     25.0; F8 33.1 (52.7) / 25.8 (37.1) / 28.4 (38.5) -> 18.6 (22.8) / 11.9 (12.0) / 31.2
//     (33.9); quantity 23.9 (396.5) / 70.5 (227.6) / 32.9 (279.3) -> 20.1 (31.3) / 15.5
//     (57.6) / 65.5 (118.8); paste 29.3 (34.1) / 37.9 (47.7) / 75.8 (356.6) -> 107.9 (356.3) /
//     12.6 (196.2) / 26.8 (498.9); peak 1 178-1 267 -> 1 277-1 356 MB.
// The first undo is met, and the second (the quantity step's) mostly. Maxima over 80 ms remain
// at these loads in both builds, here the paste's, the third undo of the process: the third
// restore of the first copy, begun with the step before, reads while the first replaced
// estimate is freed and, in this build, while the restore read beside the opening is written
// and compared and the second one read, all in the first second after opening.
//
// Why those maxima (a clock around each preparation's phases, the undo's wait and the freeing
// thread's work, a scratch build, BEFORE -1, load 20): the slow undos waited for a restore
// built beside another one. The second restore of a copy is begun for later (held back only
// while the first restore is read); once a step takes it over as the newest copy's restore it
// held nothing back, so the next step's second restore read beside it. Reads, calculations
// and checks all run in parts on the kept threads: the restore the undo waited for read in
// 0.57 s (0.1-0.15 s alone) or calculated in 0.16-0.32 s (0.07-0.1 s alone), and the wait was
// 0.14-0.54 s. In the first run the freeing thread was also still making the runs asked after
// opening (0.7-0.9 s at that load), the opened estimate's free queued behind them.
// Then a restore for later waits for the whole build (read, calculation and check) of the one
// before it, and a restore for later taken over by a step holds the next one back as well; a
// restore from an opening holds back only until its bytes are read (what follows it is the
// idle time's copy, which it waits for). Holding back only until the read (three pairs, load
// 14.5-15.2): the largest later undo of each run 76-146 before, 132-259 after. main's build
// and this one interleaved, BEFORE -1, RUNS 5, the first undo; later undos, median (max) wall ms:
//   - three pairs at a load of 12.8-13.6: the first 23.1 / 23.0 / 14.8 -> 25.5 / 22.0 / 29.6;
//     F8 39.9 (77.1) / 24.1 (53.4) / 43.0 (43.8) -> 26.8 (31.7) / 28.6 (29.5) / 18.6 (23.3);
//     quantity 25.5 (176.7) / 23.5 (62.8) / 23.7 (40.0) -> 50.4 (207.4) / 25.9 (62.0) / 46.6
//     (104.0); paste 21.4 (300.5) / 34.1 (336.7) / 24.1 (320.9) -> 47.0 (140.8) / 24.3 (99.9)
//     / 45.2 (170.1); peak 1 282-1 349 -> 1 133-1 301 MB;
//   - three pairs at a load of 16.0-16.5: the first 38.2 / 16.8 / 35.3 -> 27.4 / 15.3 / 43.8;
//     F8 120.3 (397.1) / 22.5 (32.2) / 24.5 (27.6) -> 31.8 (82.9) / 32.0 (43.2) / 34.2 (37.9);
//     quantity 30.4 (200.1) / 26.6 (146.8) / 27.2 (94.7) -> 58.6 (167.5) / 39.3 (169.1) / 30.8
//     (112.8); paste 47.1 (570.9) / 28.5 (193.2) / 53.5 (304.2) -> 17.0 (62.7) / 39.9 (164.5)
//     / 18.3 (45.7); peak 1 286-1 340 -> 1 174-1 247 MB.
//   - seven pairs at a load of 5.0-8.0: the first 13.1-21.7 -> 13.4-18.5; medians of every
//     step 11.4-24.3 before, 11.5-24.2 after (one 61.9 before); the largest later undo of each
//     run 13.7 / 24.1 / 35.9 / 117.5 / 119.6 / 124.1 / 193.7 -> 16.3 / 16.7 / 59.5 / 81.3 /
//     84.2 / 134.5 / 154.1; peak 1 258-1 359 -> 1 168-1 274 MB.
//   - four pairs on a quiet machine (load 0.7-1.1, anchors 1.2-1.3 ms): the first 14.0 / 13.3
//     / 13.4 / 13.1 -> 15.6 / 13.1 / 12.9 / 64.4; medians of every step 11.5-27.9 -> 11.6-54.5;
//     the largest later undo of each run 110.5 (paste) / 129.7 (paste) / 117.4 (quantity) /
//     115.0 (quantity) -> 35.0 / 36.1 / 173.6 (quantity) / 37.3; peak 1 298-1 322 -> 1 143-1
//     216 MB.
// At a load of 13-16 the largest undo of each run 200-571 ms before, 100-207 ms after; at a
// load of 5-8 no clear change (four runs of seven over 80 ms in either); quiet, every run of
// the build before had an undo over 110 ms, three of four runs of this one none over 40 ms.
// Peak memory 0.1 GB lower (two builds no longer take fresh memory at once). Still not met:
// one quiet run of four had a quantity undo of 174 ms (and that run's quantity median 55 ms),
// a wait for its build not yet understood (no clock in that run).
//
// Then the undo's work off the main thread is kept in a journal (WermatMgr_Dziennik.h, on in
// this benchmark only) and every undo of 40 ms or more is told at the end: how its restore
// stood at the key, how long it was waited for, when its build was asked for and began, its
// read, calculation and check with the building thread's time without a processor and page
// faults, and the freeing thread's work beside it. Both builds interleaved, BEFORE -1, RUNS 5,
// twelve pairs at a load of 4.1-8.3 (the machine never came below 4 this session; anchors
// 1.3-1.5 ms), the first undo; median of the later undos of each step; the largest later
// undo of each run, wall ms:
//   - the build before: the first 13.8 / 12.7 / 14.7 / 33.3 / 21.9 / 23.1 / 23.9 / 15.3 /
//     111.5 / 14.2 / 23.8 / 16.3; medians 11.1-30.0, then 55.7 and 60.4 (quantity, load 5-7);
//     the largest 19.8 / 104.0 / 138.0 / 22.1 / 27.4 / 92.6 / 74.0 / 25.6 / 162.8 / 210.5 /
//     176.5 / 142.3; peak 1 147-1 287 MB;
//   - this one: the first 13.0 / 26.1 / 18.4 / 12.9 / 14.9 / 21.8 / 13.9 / 13.6 / 28.1 / 16.2
//     / 32.4 / 14.9; medians 11.3-32.7, then 48.7-57.9 in two runs at a load of 7; the largest
//     71.7 / 27.3 / 170.4 / 51.4 / 172.2 / 33.7 / 89.9 / 114.2 / 35.1 / 94.4 / 130.5 / 181.4;
//     peak 1 146-1 269 MB.
// The same within the noise (the journal costs nothing seen); the first undo met in every run
// but one of the build before; seven runs of twelve in either over 80 ms. What the journal
// told of each later undo over 80 ms of this build (thirteen, in seven runs): never a restore
// ready and the main thread without a processor (its own time 11-18 ms, without a processor
// 0-22 ms); every time the restore still in its read or its calculation at the key, and the
// undo waiting 58-160 ms for the rest. Two causes, each alone enough:
//   - a restore for later begins only when the build before it is whole: asked with the step
//     before, 0.15-0.36 s before the key, nine of the thirteen began 54-150 ms after, and
//     their read, calculation and check then took 0.18-0.32 s (the calculation 55-166 ms,
//     its thread 0-38 ms of it without a processor), more than was left before the key;
//   - a read into a cold heap: the paste's undo of the first run (four of the thirteen, one
//     of them in each run it was slow) waited for a read that faulted in 3 843-4 474 pages
//     (none of the pool's runs taken fresh) and took 0.10-0.24 s against 0.06-0.13 s, begun
//     0.12-0.31 s before the key. It is the first whole build on its preparing thread: the
//     allocator's memory beside the pool's (the lists' arrays, the texts) comes from the heap
//     of the thread that builds, empty on a thread that built nothing yet. At a
//     load of 13-24 the first builds on the other threads showed the same (3 843-4 975 faults)
//     and later reads 0-1 800.
// Then the preparation the window's idle time after opening makes first (the one whose first
// build, after the steps have handed the preparations round, is the paste's restore of the
// first run) has its thread started there, and until a build is asked of it the thread takes
// and touches 24 MB of its heap, let go as that build begins. That read then faulted in 42-87
// pages (ten runs) instead of 3 843-4 474. Not kept: the same touching by a thread whose
// first build is for later, while it waits for the build before it (the quantity's restore of
// the first run, 3 697-4 486 faults either way: that wait is short or that build is not the
// thread's first whole one), and 24 MB touched by every thread as it starts (1 672-1 760
// faults, but its first build then waited for the touching instead). The build before and this
// one interleaved, BEFORE -1, RUNS 5, six pairs at a load of 19.1-23.3, the first undo; the
// largest later undo of each run, wall ms (medians 20-328 in both, the machine's):
//   - before: the first 971.5 / 62.7 / 20.8 / 78.7 / 33.6 / 138.7; the largest 145.4 / 733.9
//     / 307.3 / 718.8 / 287.0 / 218.8; peak 1 096-1 283 MB;
//   - after: the first 425.7 / 31.4 / 47.8 / 34.6 / 46.4 / 51.7; the largest 289.0 / 136.6 /
//     201.1 / 84.5 / 107.5 / 225.3; peak 1 191-1 286 MB.
// At a load of 13-24 (four runs, 33 undos over 40 ms): the same two kinds, builds of 0.4-1.1
// s whose threads stood 30-60% of it without a processor, and besides undos of 46-98 ms with
// their restore ready and the main thread 40-77 ms without a processor: the machine.
// Still not met. What would meet it on a quiet machine: the quantity's first-run restore on a
// warm heap too, and a restore for later begun when asked, reading and calculating alone
// (without the kept threads, which the restore needed first keeps) until it is the newest
// copy's, so that it has the time of the step before as well.
//
// Then a restore for later begins as soon as it is asked for: it reads its copy alone (its
// thread declines the kept threads, `watki::TSam`, while the build before it runs), then
// calculates and checks it, split, once that build is done or once it is asked for; a build
// dropped midway is freed on the freeing thread when another is asked of its thread. In the
// journal every restore for later now begins 0.1-15 ms after it is asked (before: 54-150 ms
// after, once the build before it was whole). Tried first and not kept: calculating alone as
// well (the calculation alone, decided as it begins, took 0.3-0.9 s at these loads against
// 0.12-0.25 s split, and an undo that came meanwhile waited for all of it); the freeing thread
// at a lower priority (at a load of 20 it stood 14 s without a processor, the builds took the
// runs it was to make and the blocks it was to give back fresh from the system: peak 2.85 GB,
// undos of 0.3-3 s). The build before and this one interleaved, BEFORE -1, RUNS 5, twelve
// pairs at a load of 15.7-20.8 (six builds shared the machine; it never came below 12 this
// session; anchors 1.3-2.2 ms), the first undo; medians of the steps; the largest later undo
// of each run, wall ms:
//   - before: the first 73.3 / 18.8 / 17.7 / 31.8 / 74.9 / 33.2 / 31.6 / 65.8 / 34.1 / 29.2 /
//     64.2 / 36.6; medians 18.7-310.9; the largest 254.5 / 160.5 / 220.4 / 156.1 / 306.2 /
//     298.0 / 368.2 / 312.7 / 352.3 / 122.6 / 370.2 / 832.1; 51 later undos of 168 at 80 ms
//     or more; peak 1 113-1 303 MB;
//   - after: the first 29.0 / 93.4 / 43.8 / 279.5 / 55.3 / 32.7 / 46.7 / 60.4 / 647.1 / 64.1
//     / 68.9 / 42.0; medians 13.8-139.2; the largest 187.4 / 116.3 / 126.1 / 165.3 / 332.5 /
//     483.7 / 105.9 / 105.5 / 687.6 / 316.5 / 348.3 / 186.6; 40 of 168 at 80 ms or more; peak
//     1 246-1 394 MB.
// Six pairs more at a load of 29.7-33.0: the first 80.5 / 65.8 / 71.1 / 35.5 / 66.7 / 29.0 ->
// 46.0 / 36.5 / 54.1 / 267.1 / 68.1 / 64.8; medians 35.3-605.5 -> 41.8-241.9; the largest
// 1 087.2 / 305.5 / 442.8 / 639.1 / 717.5 / 416.0 -> 409.9 / 679.1 / 1 094.9 / 651.9 / 1 620.1
// / 596.3 (a restore read alone gets one thread's share of a machine four times over-asked).
// The slow undos after: each restore begun when asked, its threads 40-70% of the build without
// a processor (the read 0.2-0.9 s, the calculation 0.13-0.5 s against 0.1 s and 0.06 s
// quiet). The three slow first undos: their restore (the opening's second read) calculated
// and checked in 0.6-1.3 s with half of it without a processor, beside the first restore for
// later, which now reads beside it from the start (on its thread's cold heap: 3 850-4 830
// faults) instead of after its read. Still not met at these loads, and not judged: 80 ms
// wants a quiet machine. What is left: that first restore for later on a cold heap, and a
// read alone that takes the kept threads only at its next split once the build before ends.
//
// Then the first restore for later (the second restore of the copy that takes the opening's
// second read over) begins only once the opening's bytes are read, and the opening's build
// holds it (reading alone, calculating after) until it is whole, its copy written. Pairs at a
// load of 14.5-22.3 (other builds shared the machine), fourteen each, the first undo:
//   - before: 49.0 / 62.6 / 82.0 / 60.7 / 220.8 / 52.7 / 94.3 / 50.3 / 65.4 / 29.6 / 31.0 /
//     23.7 / 29.4 / 45.7 (3 at 80 ms or more); later undos at 80 ms or more 44 of 196;
//   - after: 55.2 / 97.1 / 39.3 / 197.5 / 20.1 / 46.0 / 51.2 / 42.9 / 19.3 / 34.0 / 40.5 /
//     28.9 / 35.5 / 44.2 (2); later 36 of 196.
// Ten pairs more at a load of 8.9-15.6: the first 32.5 / 247.2 / 96.4 / 48.7 / 19.3 / 49.4 /
// 39.2 / 30.0 / 40.8 / 38.5 -> 46.6 / 94.4 / 72.2 / 43.1 / 27.6 / 51.8 / 18.6 / 25.4 / 42.4 /
// 24.9; later at 80 ms or more 38 -> 31 of 140. Of all 24 pairs the median first undo 48.9 ->
// 42.7 ms, 5 -> 3 at 80 ms or more; peak 1 076-1 309 -> 1 201-1 349 MB (two builds at once).
// Quieter, eight pairs at a load of 9.1-10.2 and eight at 2.2-3.1: the first undo 14.6-24.5
// -> 15.8-24.4 ms and 14.8-23.5 -> 14.5-24.4 ms, none at 80 ms; later undos at 80 ms or more
// 3 -> 4 and 0 -> 3 of 112. The slow later ones at 2-3 (112-126 ms) are restores asked
// 0.2 s before the key that read alone (0.14-0.17 s, no processor missing) while the build
// before them ran: quiet, a read alone is slower than its wait for the threads would be.
// The slow first undos of both: the opening's second read still running at the key (read,
// calculation and check 1.2-2.3 s with a third to a half of it without a processor).
//
// Then a read begun alone takes the kept threads for the groups it has not read yet once its
// thread no longer works alone (the build before it ended, or it was asked for): the
// one-thread read of the groups looks before each group whether it still does, and from there
// reads the groups left in parts (their starts found then, over the bytes left). Before, the
// read decided once at its start, and a restore asked 0.2 s before the key read alone to its
// end (0.14-0.17 s quiet) though the build before it had ended. The build before and this
// one interleaved, BEFORE -1, RUNS 5, 92 pairs; the machine never came below a load of 15
// (other builds), so no quiet pair. The first undo (median, max, at 80 ms or more); the
// median over the runs of each step's median (F8 / quantity / paste); later undos at 80 ms or
// more; the largest later undo:
//   - 47 pairs at a load of 15.2-23.7: before 43.8, 366.4 (5); 49.5 / 45.1 / 45.9; 173 of
//     658; 609.0. After 43.9, 507.1 (9); 35.1 / 35.6 / 37.6; 117 of 658; 1 349.6;
//   - 45 pairs at a load of 22.6-41.1: before 80.4, 211.3 (23); 91.4 / 93.0 / 72.5; 330 of
//     630; 5 524.6. After 81.6, 662.5 (23); 73.9 / 87.2 / 69.7; 274 of 630; 5 266.8.
// Better under load; not judged quiet. The slowest undos of both at a load over 30: builds
// of 2-6 s whose threads stood two thirds of it without a processor.
//
// Then the restore an undo waits for comes first to the kept threads. Why a quiet run's
// quantity undo took 109 ms (the build before this one, one load-2 run): its restore, asked
// for later 178 ms before the key, read alone for 156 ms though the build before it was
// ready 114 ms before the key, then calculated for 105 ms (split: 40-60 ms). A whole-estimate
// operation that found the kept threads held by another caller did its whole phase alone, and
// a read begun alone tried them once when it might and, refused, read every group left alone.
// The journal now tells which thread took the kept threads or was refused them: the main
// thread's work after a step (its calculation and check split) held them while a restore
// for later, its build before done, was refused them and calculated alone. Now a build not
// held back (the newest copy's, one an undo asks for, one for later whose build before is
// done) waits for another caller's operation to end instead (`watki::TPierwszy`); a read begun
// alone switches to parts once the threads are free; an undo that asks for a restore for
// later makes it urgent as a step does (its flag then holds back the next one for later);
// the restored copy's second restore, begun as the undo begins, is for later beside the
// restore the undo waits for. Not done: the freeing thread yielding to an urgent build (a
// free is one destructor; held back before, the builds took their memory fresh). The build
// before and this one interleaved, BEFORE -1, RUNS 5 (other builds shared the machine): the
// first undo, median (at 80 ms or more); later undos at 80 ms or more;
// the median of each run's largest later undo, wall ms:
//   - 19 / 18 runs at a load of 6.6-11.1: the first 17.8 (0) -> 20.1 (2, the opening's restore
//     not ready at the key: read 0.54-0.68 s); later 24 of 266 -> 5 of 252; the largest 96.8
//     -> 58.9 (max 443.1 -> 205.8);
//   - 24 / 24 runs at 13.2-23.7: the first 32.4 (2) -> 29.6 (0); later 33 -> 27 of 336; the
//     largest 124.8 -> 122.2 (max 465.1 -> 239.3);
//   - 13 / 14 runs at 24.3-40.6: the first 115.5 (7) -> 70.2 (5); later 55 of 182 -> 44 of
//     196; the largest 280.1 -> 245.3 (max 2 228.1 -> 493.9);
//   - 10 / 10 runs at 3.3-5.5 (six pairs under 4): the first 21.1 (0) -> 14.2 (0); later 1 ->
//     0 of 140; the largest 31.1 -> 17.2 (max 142.9 -> 39.6; under 4: 77.5 -> 28.9).
// Later undos better at every load seen, the first as well but at 6-11 (within the noise).
// What the journal tells of the slow undos left under load:
// restores asked 0.35-0.6 s before the key whose read, calculation and check took longer at
// these loads (their threads a third to a half of it without a processor).
#include "BenchEstimate.h"
#include "BenchPomiar.h"

#include "core/ProgramState.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Pula.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "engine/WermatMgr_Dziennik.h"
#include "estimate/KosztEdytor.h"
#include "estimate/qt/RejestracjaKosztorysu.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Tryb.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "support/FakeWermatStore.h"
#include "support/ScriptedPrompter.h"
#include "testhost/TestHost.h"
#include "ui/LurBtn.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/WybPozCen.h"
#include "ui/platform/QtCoreServices.h"
#include "ui/vcl/LurApplication.h"

#include <QEvent>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace lurax;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

std::int64_t Ns(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// What the main thread met over one undo, beside its time.
struct TStanWatku {
    long Bledy = 0;
    double BezProcesora = 0;  // ms
    std::size_t ZSystemu = 0;
    static TStanWatku Teraz() {
        return {bench::BledyStron(), bench::CzekanieNaProcesor(), pula::StanBiegow().ZSystemu};
    }
};

struct TCofniecie {
    std::string Krok;
    int Przebieg = 0;
    double Ms = 0, Cpu = 0;
    std::int64_t Od = 0, Do = 0;  // ns, steady clock
    TStanWatku Przed, Po;
};

void Czekaj() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Notes the first paint of the grid's viewport once armed.
class TStraznikRysowania : public QObject {
public:
    bool uzbrojony = false, narysowany = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (uzbrojony && e->type() == QEvent::Paint) narysowany = true;
        return false;
    }
};

class TPomiarCofania {
public:
    TPomiarCofania(TKosztorys& k, test::ScriptedPrompter& prompter) : k_(k), prompter_(prompter) {
        k_.Elementy().grid->viewport()->installEventFilter(&straznik_);
    }
    ~TPomiarCofania() { k_.Elementy().grid->viewport()->removeEventFilter(&straznik_); }

    // One repaint of the grid alone, ms.
    double Kotwica() {
        const auto t0 = Clock::now();
        k_.Elementy().grid->viewport()->repaint();
        return Ms(t0, Clock::now());
    }

    // The undo key to the end of the repaint after it, ms of wall time; negative when nothing
    // was undone. `cpu`: the main thread's processor time over the same span.
    double Cofnij(double& cpu, TCofniecie& zapis) {
        const int kopii = k_.Menedzer()->IloscKopii();
        prompter_.answers = {mrTak};
        straznik_.uzbrojony = straznik_.narysowany = false;
        ZamknijListeEnterem();
        TLurGrid* grid = k_.Elementy().grid;
        zapis.Przed = TStanWatku::Teraz();
        const double c0 = bench::CzasWatku();
        const auto t0 = Clock::now();
        QTest::keyClick(grid, Qt::Key_Backspace, Qt::AltModifier);
        for (int i = 0; i < 1000 && !straznik_.narysowany; ++i) QCoreApplication::processEvents();
        const auto t1 = Clock::now();
        const double ms = Ms(t0, t1);
        cpu = bench::CzasWatku() - c0;
        zapis.Po = TStanWatku::Teraz();
        zapis.Od = Ns(t0), zapis.Do = Ns(t1), zapis.Ms = ms, zapis.Cpu = cpu;
        if (!straznik_.narysowany || k_.Menedzer()->IloscKopii() != kopii - 1) return -1;
        return ms;
    }

private:
    // Enter on the undo list as soon as it waits for the choice; the grid's paints count
    // from then on (before, the grid may repaint under the opening list).
    void ZamknijListeEnterem() {
        auto* timer = new QTimer(&k_);
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, &k_, [this, timer] {
            TWybPozCen* w = k_.WyborZListy();
            if (!w || !w->Popup() || !w->Popup()->isVisible()) return;
            timer->stop();
            timer->deleteLater();
            straznik_.uzbrojony = true;
            QTest::keyClick(w->Popup(), Qt::Key_Return);
        });
        timer->start();
    }

    TKosztorys& k_;
    test::ScriptedPrompter& prompter_;
    TStraznikRysowania straznik_;
};

// Each idle step of the window, ms: the main thread is busy for that long when the user's
// next key comes in it.
std::vector<double> gBezczynnosci;

void Bezczynny(TKosztorys& k) {
    const auto t0 = Clock::now();
    k.AppIdle();
    gBezczynnosci.push_back(Ms(t0, Clock::now()));
}

int gPauza = 0;   // ms
double gWolne = 40;  // ms: an undo this slow or slower is told in full
int gPrzed = -1;  // ms; below 0: no time before the step beyond the idle time after the undo

// The window's idle time between two keys, then the pause asked for.
void Bezczynnosc(TKosztorys& k) {
    Czekaj();
    Bezczynny(k);
    Czekaj();
    const auto koniec = Clock::now() + std::chrono::milliseconds(gPauza);
    while (Clock::now() < koniec) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The user's time before a step (moving to the row, typing the fields): the window is idle
// after each of their keys, about every 100 ms.
void PrzedKrokiem(TKosztorys& k) {
    if (gPrzed < 0) return;
    const auto koniec = Clock::now() + std::chrono::milliseconds(gPrzed);
    do {
        Czekaj();
        Bezczynny(k);
        const auto nastepna = std::min(koniec, Clock::now() + std::chrono::milliseconds(100));
        while (Clock::now() < nastepna) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (Clock::now() < koniec);
}

TPozycja* PozycjaNr(TKosztorys& k, int n) {
    TGrupa* g = k.Kosztorys()->Grupy().Grupa(1 + n % k.Kosztorys()->Grupy().GetCount());
    return g->Pozycje().GetItem(1 + n % g->Pozycje().GetCount());
}

bool NaPozycji(TKosztorys& k, TPozycja* p) {
    if (!k.Wiersze().SzukajWiersza(p, false)) return false;
    k.WybierzWiersz(k.Elementy().grid->Row());
    Czekaj();
    return true;
}

bool KrokF8(TKosztorys& k, test::ScriptedPrompter& prompter, int n) {
    if (!NaPozycji(k, PozycjaNr(k, n))) return false;
    const int kopii = k.Menedzer()->IloscKopii();
    prompter.answers = {mrTak, mrTak, mrOk};
    QTest::keyClick(k.Elementy().grid, Qt::Key_F8);
    Czekaj();
    return k.Menedzer()->IloscKopii() == kopii + 1;
}

// A position's quantity changed as the row editor commits it: the undo copy, then the new
// quantity in one change.
bool KrokIlosc(TKosztorys& k, int n) {
    TPozycja* p = PozycjaNr(k, n);
    if (!NaPozycji(k, p)) return false;
    TWermatMgr& m = *k.Menedzer();
    m.DodajKopie("Poprawienie pozycji");
    {
        TWermatUpdate update(m.getWermat());
        p->UstawIlosc("020", true, 23 + n % 5);
    }
    Czekaj();
    return true;
}

// The paste's undo copy, then 1 000 items like the first group's in one change.
bool KrokWklejenie(TKosztorys& k) {
    TWermatMgr& m = *k.Menedzer();
    m.DodajKopie("Wklejenie zaznaczonych danych");
    TWermat2& w = m.getWermat();
    TGrupa* g = w.Grupy().Grupa(1);
    TPozycja* wzor = g->Pozycje().GetItem(1);
    {
        TWermatUpdate update(w);
        for (int i = 0; i < 1000; ++i) {
            TPozycja* p = g->Pozycje().DodajNowa();
            p->setNazwa("Wklejona pozycja " + std::to_string(i));
            p->setSJMnor("020");
            p->setSJM("020");
            p->UstawIlosc("020", true, 1 + i % 13);
            for (int u = 1; u <= wzor->Srodki().GetCount(); ++u) {
                TPozSrodek* s = wzor->Srodki().GetItem(u);
                p->Srodki().Dodaj(*s->Srodek(), *s->CenaT(), *s->CenaI(), s->IloscNor());
            }
        }
    }
    Czekaj();
    return true;
}

// Marks in the journal: a step begins (1) and ends (2), an undo begins (3) and ends (4).
enum TZnak { kKrok = 1, kPoKroku, kCofniecie, kPoCofnieciu };

// One line on the restore a slow undo took: how it stood at the key, how long the undo waited
// for it, and its build from the moment it began (each phase with its thread's time without a
// processor and page faults); then how long the freeing thread was busy over that build.
void Streszczenie(const TCofniecie& c, const std::vector<dziennik::TWpis>& wpisy) {
    using dziennik::TCo;
    const auto wez = std::find_if(wpisy.begin(), wpisy.end(), [&](const dziennik::TWpis& w) {
        return w.Co == TCo::Wez && w.Ns >= c.Od && w.Ns <= c.Do;
    });
    if (wez == wpisy.end()) {
        std::printf("    no prepared restore asked for\n");
        return;
    }
    const int kto = wez->Kto, stan = wez->Arg;
    const auto wzieta =
        std::find_if(wez, wpisy.end(), [&](const dziennik::TWpis& w) { return w.Co == TCo::Wzieta && w.Kto == kto; });
    const double ms = 1e-6;
    // Its build: the first one begun after it was last asked for before the key (its thread
    // may still be ending a dropped one), and its phases.
    auto zadana = wpisy.begin();
    for (auto it = wpisy.begin(); it != wez; ++it)
        if (it->Kto == kto && it->Co == TCo::Zadana) zadana = it;
    const auto p = std::find_if(zadana, wpisy.end(),
                                [&](const dziennik::TWpis& w) { return w.Kto == kto && w.Co == TCo::Poczatek; });
    const dziennik::TWpis* poczatek = p == wpisy.end() ? nullptr : &*p;
    std::vector<std::pair<const char*, const dziennik::TWpis*>> fazy;
    for (const dziennik::TWpis& w : wpisy) {
        if (!poczatek || w.Ns <= poczatek->Ns || w.Kto != kto || w.Watek != poczatek->Watek) continue;
        const char* faza = w.Co == TCo::Odczytana    ? "read"
                           : w.Co == TCo::Doczekana  ? "wait for the one before"
                           : w.Co == TCo::Policzona  ? "calculation"
                           : w.Co == TCo::Sprawdzona ? "check"
                                                     : nullptr;
        if (!faza) break;
        fazy.emplace_back(faza, &w);
    }
    const char* jak = "none or failed";
    if (stan % 10 == 3) {
        jak = "ready";
    } else if (stan % 10 == 1 || stan % 10 == 2) {
        jak = stan % 10 == 1 && stan / 10 % 10 ? "not begun, its thread on a dropped one"
                                               : "not begun, waiting for the build before it";
        if (poczatek && poczatek->Ns <= wez->Ns) {
            jak = "in its read";
            for (const auto& [faza, w] : fazy)
                if (w->Ns <= wez->Ns)
                    jak = w->Co == TCo::Odczytana   ? "in its calculation or waiting"
                          : w->Co == TCo::Doczekana ? "in its calculation"
                                                    : "in its check";
        }
    }
    std::printf("    its restore (prep%d) %s at the key; waited %.1f ms%s\n", kto, jak,
                wzieta == wpisy.end() ? 0.0 : static_cast<double>(wzieta->Ns - wez->Ns) * ms,
                wzieta != wpisy.end() && wzieta->Arg == 0 ? ", then read the copy itself" : "");
    if (!poczatek) return;
    std::printf("    its build asked %+.1f ms, began %+.1f ms", static_cast<double>(zadana->Ns - c.Od) * ms,
                static_cast<double>(poczatek->Ns - c.Od) * ms);
    const dziennik::TWpis* przed = poczatek;
    for (const auto& [faza, w] : fazy) {
        std::printf(", %s %.1f ms (no cpu %.1f, faults %ld)", faza, static_cast<double>(w->Ns - przed->Ns) * ms,
                    static_cast<double>(w->BezProcesora - przed->BezProcesora) * ms, w->BledyWatku - przed->BledyWatku);
        przed = w;
    }
    double zajety = 0;
    std::int64_t od = -1;
    for (const dziennik::TWpis& w : wpisy) {
        if (w.Kto != dziennik::kZwalniajacy) continue;
        if (w.Co == TCo::Zwalnia || w.Co == TCo::Biegi) od = std::max(w.Ns, poczatek->Ns);
        else if (od >= 0 && w.Ns > poczatek->Ns) zajety += static_cast<double>(std::min(w.Ns, c.Do) - od) * ms, od = -1;
        else od = -1;
        if (w.Ns > c.Do) break;
    }
    if (od >= 0) zajety += static_cast<double>(c.Do - od) * ms;
    std::printf("; the freeing thread busy %.1f ms of it\n", std::max(zajety, 0.0));
}

// Where a slow undo's time went: the main thread's page faults, its wait for a processor and
// the runs of the pool taken fresh from the system over the undo, its restore in one line,
// then (when asked) the journal of the preparing and freeing threads from the step before the
// undo before it up to the repaint, each entry with what its writing thread met since that
// thread's entry before (page faults of the thread and of the process, its wait for a
// processor, runs of the pool taken fresh).
void Wypisz(const TCofniecie& c, const std::vector<dziennik::TWpis>& wpisy, std::int64_t odNs) {
    std::printf(
        "  slow undo: %s (run %d) %.1f ms, main thread's CPU %.1f ms, its page faults %ld, without a "
        "processor %.1f ms, runs taken fresh %zu\n",
        c.Krok.c_str(), c.Przebieg, c.Ms, c.Cpu, c.Po.Bledy - c.Przed.Bledy, c.Po.BezProcesora - c.Przed.BezProcesora,
        c.Po.ZSystemu - c.Przed.ZSystemu);
    Streszczenie(c, wpisy);
    if (std::getenv("LURAX_BENCH_DZIENNIK") == nullptr) return;
    std::map<int, std::string> nazwy;
    std::map<long, dziennik::TWpis> poprzedni;  // by the writing thread
    for (const dziennik::TWpis& w : wpisy) {
        std::string& nazwa = nazwy[w.Kto];
        if (nazwa.empty()) {
            nazwa = w.Kto == dziennik::kGlowny        ? "main"
                    : w.Kto == dziennik::kZwalniajacy ? "free"
                    : w.Kto == dziennik::kWatki       ? "kept"
                                                      : "prep" + std::to_string(w.Kto);
        }
        auto p = poprzedni.find(w.Watek);
        if (w.Ns >= odNs && w.Ns <= c.Do) {
            // A restore's entry written by the main thread (asked for, taken) is marked.
            const bool zGlownego = w.Kto != dziennik::kGlowny && w.Watek == static_cast<long>(::gettid());
            std::printf("    %+8.1f ms  %-5s%s %-18s %4d", static_cast<double>(w.Ns - c.Od) / 1e6, nazwa.c_str(),
                        zGlownego ? "*" : " ", dziennik::Nazwa(w.Co), w.Arg);
            std::printf(" tid %ld", w.Watek);
            if (p != poprzedni.end())
                std::printf("   since %+.1f ms: faults %ld (process %ld), no cpu %.1f ms, fresh runs %zu",
                            static_cast<double>(p->second.Ns - c.Od) / 1e6, w.BledyWatku - p->second.BledyWatku,
                            w.BledyProcesu - p->second.BledyProcesu,
                            static_cast<double>(w.BezProcesora - p->second.BezProcesora) / 1e6,
                            w.ZSystemu - p->second.ZSystemu);
            std::printf("\n");
        }
        poprzedni[w.Watek] = w;
    }
}

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Each run makes every step and undoes it; the first undo of the process is the first run's
// first step.
int Zmierz(TKosztorys& k, test::ScriptedPrompter& prompter, int pozycji, int przebiegow) {
    TPomiarCofania pomiar(k, prompter);
    const char* kroki[] = {"F8", "ilosc", "wklejenie"};
    std::map<std::string, std::vector<double>> czasy, procesor;
    std::vector<double> kotwice;
    double pierwsze = -1, pierwszeCpu = 0;
    std::vector<TCofniecie> cofniecia;
    std::vector<std::int64_t> kroki0;  // ns, each step's start
    for (int r = 0; r < przebiegow; ++r) {
        for (const char* krok : kroki) {
            const std::string nazwa = krok;
            PrzedKrokiem(k);
            kroki0.push_back(Ns(Clock::now()));
            dziennik::Zapisz(dziennik::TCo::Znacznik, dziennik::kGlowny, kKrok);
            const bool zrobiony = nazwa == "F8"      ? KrokF8(k, prompter, 7 + r * 131)
                                  : nazwa == "ilosc" ? KrokIlosc(k, 11 + r * 97)
                                                     : KrokWklejenie(k);
            if (!zrobiony) {
                std::fprintf(stderr, "bench_undo_okno: the step %s failed\n", krok);
                for (const auto& b : prompter.boxes)
                    std::fprintf(stderr, "  %s: %s\n", b.caption.c_str(), b.text.c_str());
                return 1;
            }
            dziennik::Zapisz(dziennik::TCo::Znacznik, dziennik::kGlowny, kPoKroku);
            Bezczynnosc(k);
            kotwice.push_back(pomiar.Kotwica());
            double cpu = 0;
            TCofniecie& zapis = cofniecia.emplace_back();
            zapis.Krok = nazwa, zapis.Przebieg = r + 1;
            dziennik::Zapisz(dziennik::TCo::Znacznik, dziennik::kGlowny, kCofniecie);
            const double ms = pomiar.Cofnij(cpu, zapis);
            dziennik::Zapisz(dziennik::TCo::Znacznik, dziennik::kGlowny, kPoCofnieciu);
            if (ms < 0) {
                std::fprintf(stderr, "bench_undo_okno: the undo of %s did not repaint or restore\n", krok);
                return 1;
            }
            if (pierwsze < 0) {
                pierwsze = ms, pierwszeCpu = cpu;
            } else {
                czasy[nazwa].push_back(ms);
                procesor[nazwa].push_back(cpu);
            }
            Bezczynnosc(k);
        }
    }
    const double kotwica = Mediana(kotwice);
    std::printf(
        "%d items, %d runs, pause %d ms, before each step %d ms; wall ms from the undo key to the end of the "
        "grid's repaint\n",
        pozycji, przebiegow, gPauza, std::max(gPrzed, 0));
    std::printf("  anchor (one repaint of the grid) %7.2f ms\n", kotwica);
    std::printf("  %-28s %8.1f ms   ratio %6.1f   main thread's CPU %.1f ms\n", "first undo of the process (F8)",
                pierwsze, pierwsze / kotwica, pierwszeCpu);
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("  peak resident memory %.0f MB\n", static_cast<double>(u.ru_maxrss) / 1024.0);
    if (!gBezczynnosci.empty())
        std::printf("  idle steps of the window: median %.1f ms, max %.1f ms (%zu)\n", Mediana(gBezczynnosci),
                    *std::max_element(gBezczynnosci.begin(), gBezczynnosci.end()), gBezczynnosci.size());
    for (const char* krok : kroki) {
        const auto& v = czasy[krok];
        if (v.empty()) continue;
        const double mediana = Mediana(v), najw = *std::max_element(v.begin(), v.end());
        std::printf("  %-28s %8.1f ms   ratio %6.1f   (max %.1f ms, %zu runs)   main thread's CPU %.1f ms\n", krok,
                    mediana, mediana / kotwica, najw, v.size(), Mediana(procesor[krok]));
    }
    // From the step before the undo before (what that undo began may still run), at most 2 s.
    const std::vector<dziennik::TWpis> wpisy = dziennik::Wpisy();
    for (std::size_t i = 0; i < cofniecia.size(); ++i) {
        if (cofniecia[i].Ms < gWolne) continue;
        const std::int64_t od = std::max(kroki0[i > 0 ? i - 1 : 0], cofniecia[i].Od - std::int64_t{2'000'000'000});
        Wypisz(cofniecia[i], wpisy, od);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int pozycji = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 50000;
    const int przebiegow = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    gPauza = argc > 3 ? std::max(0, std::atoi(argv[3])) : 0;
    gPrzed = argc > 4 ? std::atoi(argv[4]) : -1;
    if (const char* w = std::getenv("LURAX_BENCH_WOLNE")) gWolne = std::atof(w);
    dziennik::Wlacz(true);
    std::string folder = (std::filesystem::temp_directory_path() / "lurax-bench-undo-okno-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
    LurApplication::PrepareEnvironment();
    LurApplication app(argc, argv);
    LurApplication::ApplyLook();
    InstallQtCoreServices();
    int code = 0;
    {
        ResetProgramState();
        KatalogDanych = folder + "/";
        KatalogTmp = folder + "/";
        RejestrujOknaKosztorysu();
        test::FakeWermatStore store;
        test::ScriptedPrompter prompter;
        SetPrompter(&prompter);
        UslugiKosztorysu() = {};
        {
            auto k = bench::KosztorysPozycji(pozycji);
            TPamiecKontenera c;
            k->ZapiszStrumien(c);
            store.wpisy["ABC12345"].dane.assign(static_cast<const char*>(c.Memory()),
                                                static_cast<std::size_t>(c.Size()));
        }
        TTestHost host(QSize(1280, 1000));
        host.show();
        auto* k = TLurForm::Create<TKosztorys>(&host);
        k->TrybOkna().Zmien(kTrybStart);
        k->Menedzer()->zbiorWyk = nullptr;
        k->Menedzer()->zbiorNorma = nullptr;
        k->resize(1240, 960);
        k->show();
        Czekaj();
        k->Elementy().edSym->SetText(SymbKosZKreskami("ABC12345"));
        k->Menedzer()->Otworz("ABC12345");
        // Laid out as the window's opening lays an estimate out.
        k->Menedzer()->ZwinRozwinWszystko(1, -1, -1, -1, -1, false);
        k->UstawTryb(kTrybAktualizacja);
        Czekaj();
        k->OdswiezStan();
        Czekaj();
        k->Elementy().grid->setFocus();
        Czekaj();
        // The program's window is idle as soon as the opened estimate is shown.
        k->AppIdle();
        Czekaj();
        code = Zmierz(*k, prompter, pozycji, przebiegow);
        if (k->EdytorPracuje()) k->OknoEdytora()->Edytor().Przerwij();
        k->Menedzer()->ZamknijBezZapisu();
        delete k;
        SetPrompter(nullptr);
    }
    UninstallQtCoreServices();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return code;
}
