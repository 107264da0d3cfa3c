print("demo build: entry script")
