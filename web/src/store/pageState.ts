// The observable state of one page's store, in the shape React's useSyncExternalStore reads.

export class PageState<S> {
  private readonly listeners = new Set<() => void>();

  constructor(protected state: S) {}

  getState = (): S => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  protected set(next: S): void {
    this.state = next;
    for (const listener of [...this.listeners]) listener();
  }
}
