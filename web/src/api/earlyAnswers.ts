// Answers a route asks for while its page's code is still downloading: the router's loader starts the
// request at navigation, and the page, once its code has loaded, takes that answer instead of asking
// again. An answer is taken at most once and only while fresh, and a change event of its world drops
// it (the page then asks anew), so an early answer is never older than one the page would have asked.
import { worldChangeBus, type WorldChangeBus } from '../store/worldChangeBus';

/** Past this age an answer nobody took is dropped: the user went elsewhere, or the page never came. */
export const EARLY_ANSWER_FRESH_MS = 5_000;

interface EarlyAnswer {
  promise: Promise<unknown>;
  worldId: string;
  askedAt: number;
}

export class EarlyAnswers {
  private readonly answers = new Map<string, EarlyAnswer>();
  private unsubscribe?: () => void;

  constructor(
    private readonly bus: WorldChangeBus = worldChangeBus,
    private readonly now: () => number = () => performance.now(),
  ) {}

  /** Starts the request unless a fresh one for the key is already waiting to be taken. */
  ask(key: string, worldId: string, request: () => Promise<unknown>): void {
    this.unsubscribe ??= this.bus.subscribe((event) => {
      for (const [k, answer] of this.answers) if (answer.worldId === event.worldId) this.answers.delete(k);
    });
    const waiting = this.answers.get(key);
    if (waiting && this.fresh(waiting)) return;
    // Answers nobody took (the page asked something else) go once stale, so the map never grows.
    for (const [k, answer] of this.answers) if (!this.fresh(answer)) this.answers.delete(k);
    const promise = request();
    // A failure belongs to the page that takes the answer; one nobody takes is not an unhandled rejection.
    promise.catch(() => undefined);
    this.answers.set(key, { promise, worldId, askedAt: this.now() });
  }

  /** The waiting answer for the key, once; undefined when there is none or it is stale. */
  take<T>(key: string): Promise<T> | undefined {
    const answer = this.answers.get(key);
    this.answers.delete(key);
    return answer && this.fresh(answer) ? (answer.promise as Promise<T>) : undefined;
  }

  private fresh(answer: EarlyAnswer): boolean {
    return this.now() - answer.askedAt < EARLY_ANSWER_FRESH_MS;
  }
}

export const earlyAnswers = new EarlyAnswers();

export const earlyKeys = {
  loadWorld: (worldId: string) => `workspace.loadWorld:${worldId}`,
  dashboardView: (worldId: string) => `workspace.dashboardView:${worldId}`,
};
